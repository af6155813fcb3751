// Stands for another program's handler of a link scheme; it is never started.
int main()
{
    return 0;
}
