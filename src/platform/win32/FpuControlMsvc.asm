; The x87 control and status words for MSVC on x64, which has no inline assembly.
.code

zandrelReadControlWord proc
    sub rsp, 8
    fnstcw word ptr [rsp]
    movzx eax, word ptr [rsp]
    add rsp, 8
    ret
zandrelReadControlWord endp

zandrelLoadControlWord proc
    sub rsp, 8
    mov word ptr [rsp], cx
    fldcw word ptr [rsp]
    add rsp, 8
    ret
zandrelLoadControlWord endp

zandrelClearExceptions proc
    fnclex
    ret
zandrelClearExceptions endp

zandrelReadStatusWord proc
    fnstsw ax
    movzx eax, ax
    ret
zandrelReadStatusWord endp

end
