# Orca's script for Zandrel迷你版 (installed as orca.scripts.apps.Zandrel迷你版, Orca finding a
# program's script by the program's name).
#
# The window's own controls read as in any Qt program. The page in the window is read as in a
# browser: Down and Up read the next and previous line of it (its texts, links and headings as
# they are shown side by side), H and K (Shift for back) go to the next heading and link, say
# all (KP_Add) reads it to its end, and its load is said. The engine's objects reach Orca through Qt's bridge, which gives them no text
# interface, so the pieces are the page's objects in their order, read by their names.

import pyatspi
from gi.repository import GLib

from orca import debug
from orca import input_event
from orca import keybindings
from orca import messages
from orca import orca
from orca import orca_state
from orca import script_utilities
from orca import speech
from orca.scripts.toolkits.Qt import script as qt

# Read whole, as one piece: the text of their children is their own name.
_WHOLE = {pyatspi.ROLE_LINK, pyatspi.ROLE_HEADING, pyatspi.ROLE_PUSH_BUTTON,
          pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT, pyatspi.ROLE_CHECK_BOX,
          pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_IMAGE}
_TEXTS = {pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC}
# Where the reading keys are the reader's: on the page itself and on what is only read. On any
# other control of the page (a field, a list, a slider) they are the control's.
_READING = {pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_LINK, pyatspi.ROLE_HEADING,
            pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC, pyatspi.ROLE_IMAGE, pyatspi.ROLE_PARAGRAPH}


def _log(message):
    debug.println(debug.LEVEL_INFO, "ZANDREL: " + message, True)


def _document_of(obj):
    """The page's document holding obj (or obj itself), or None."""
    for _ in range(64):
        if obj is None:
            return None
        try:
            if obj.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
                return obj
            obj = obj.parent
        except Exception:
            return None
    return None


def _pieces(document):
    """The page's pieces in their order."""
    found = []

    def walk(node):
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is None:
                continue
            role = child.getRole()
            if role in _WHOLE:
                found.append(child)
            elif role in _TEXTS:
                if child.name.strip():
                    found.append(child)
            else:
                walk(child)

    try:
        walk(document)
    except Exception as error:
        _log("the page's tree changed while it was read: %s" % error)
    return found


def _lines(pieces):
    """The pieces as the lines they are shown on: those one after another whose tops are level.
    (Only the tops: the sizes the engine gives through Qt's bridge are not the shown ones.)"""
    lines = []
    line_top = None
    for piece in pieces:
        try:
            top = piece.queryComponent().getExtents(pyatspi.WINDOW_COORDS).y
        except Exception:
            top = None
        if lines and top is not None and line_top is not None and abs(top - line_top) <= 4:
            lines[-1].append(piece)
            continue
        lines.append([piece])
        line_top = top
    return lines


class Utilities(script_utilities.Utilities):

    def unrelatedLabels(self, root, onlyShowing=True, minimumWords=3):
        # Chinese is written without spaces: a label of one "word" is a sentence here.
        return super().unrelatedLabels(root, onlyShowing, minimumWords=1)


class Script(qt.Script):

    def __init__(self, app):
        self._here = None        # the piece of the page last read
        self._moved_to = None    # a piece given the focus by reading it: said once
        self._focus_in_page = None  # the element of the page that had the focus last
        super().__init__(app)

    def getUtilities(self):
        return Utilities(self)

    # The commands.

    def setupInputEventHandlers(self):
        super().setupInputEventHandlers()
        handler = input_event.InputEventHandler
        self._page_handlers = {
            "next": handler(Script._next_piece, "Reads the next piece of the page."),
            "previous": handler(Script._previous_piece, "Reads the previous piece of the page."),
            "nextHeading": handler(Script._next_heading, "Goes to the next heading."),
            "previousHeading": handler(Script._previous_heading, "Goes to the previous heading."),
            "nextLink": handler(Script._next_link, "Goes to the next link."),
            "previousLink": handler(Script._previous_link, "Goes to the previous link."),
        }
        self.inputEventHandlers.update(self._page_handlers)
        # Say all reads the page from where the reading is, elsewhere as before.
        self._say_all_elsewhere = self.inputEventHandlers["sayAllHandler"].function
        self.inputEventHandlers["sayAllHandler"] = handler(
            Script._say_all, self.inputEventHandlers["sayAllHandler"].description)

    def getAppKeyBindings(self):
        bindings = keybindings.KeyBindings()
        none = keybindings.NO_MODIFIER_MASK
        shift = keybindings.SHIFT_MODIFIER_MASK
        mask = keybindings.defaultModifierMask
        for key, modifiers, name in [("Down", none, "next"), ("Up", none, "previous"),
                                     ("h", none, "nextHeading"), ("h", shift, "previousHeading"),
                                     ("k", none, "nextLink"), ("k", shift, "previousLink")]:
            bindings.add(keybindings.KeyBinding(key, mask, modifiers,
                                                self._page_handlers[name]))
        return bindings

    def consumesKeyboardEvent(self, keyboardEvent):
        handler = self.keyBindings.getInputHandler(keyboardEvent)
        if handler in self._page_handlers.values():
            return self._reading_the_page()
        return super().consumesKeyboardEvent(keyboardEvent)

    def _reading_the_page(self):
        focus = orca_state.locusOfFocus
        if _document_of(focus) is None:
            return False
        try:
            reading = focus.getRole() in _READING \
                and not focus.getState().contains(pyatspi.STATE_EDITABLE)
        except Exception:
            return False
        return reading

    def _step(self, forward, wanted, none_left):
        """Reads the next (or previous) piece of role `wanted` after where the reading is."""
        document = _document_of(orca_state.locusOfFocus)
        order = _pieces(document) if document else []
        candidates = [piece for piece in order if piece.getRole() == wanted]
        if not candidates:
            self.presentMessage(none_left)
            return True
        here = self._place_in(order)
        position = order.index(here) if here in order else -1
        if forward:
            ahead = [piece for piece in candidates if order.index(piece) > position]
            target = ahead[0] if ahead else None
        else:
            behind = [piece for piece in candidates if 0 <= order.index(piece) < position]
            target = behind[-1] if behind else None
        if target is None:
            self.presentMessage(messages.WRAPPING_TO_TOP if forward
                                else messages.WRAPPING_TO_BOTTOM)
            target = candidates[0] if forward else candidates[-1]
        self._read([target])
        return True

    def _place_in(self, order):
        """The piece the reading is at: the last one read, else the focused one."""
        if self._here in order:
            return self._here
        focus = orca_state.locusOfFocus
        return focus if focus in order else None

    def _utterances(self, piece):
        # A text as a browser reads it: its words alone.
        if piece.getRole() in _TEXTS:
            return [piece.name]
        return self.speechGenerator.generateSpeech(piece)

    def _read(self, pieces):
        """Reads `pieces` (one, or a line of them), the reading then at the first."""
        self._here = pieces[0]
        self.updateBraille(pieces[0])
        speech.stop()
        for piece in pieces:
            speech.speak(self._utterances(piece))
        # The first link read has the page's focus, so that Enter follows it.
        for piece in pieces:
            try:
                if piece.getRole() != pyatspi.ROLE_LINK:
                    continue
                if piece.getState().contains(pyatspi.STATE_FOCUSED):
                    return
                action = piece.queryAction()
                for index in range(action.nActions):
                    if action.getName(index).lower() == "setfocus":
                        # Known at once: the engine's own focus event may come late, or be
                        # passed over for its document's.
                        self._moved_to = self._focus_in_page = piece
                        action.doAction(index)
                        return
            except NotImplementedError:
                continue

    def _step_line(self, forward):
        document = _document_of(orca_state.locusOfFocus)
        order = _pieces(document) if document else []
        lines = _lines(order)
        if not lines:
            self.presentMessage(messages.LOCATION_NOT_FOUND_FULL)
            return True
        here = self._place_in(order)
        at = next((index for index, line in enumerate(lines) if here in line), None)
        if at is None:
            target = 0 if forward else len(lines) - 1
        else:
            target = at + 1 if forward else at - 1
        if not 0 <= target < len(lines):
            self.presentMessage(messages.WRAPPING_TO_TOP if forward
                                else messages.WRAPPING_TO_BOTTOM)
            target = 0 if forward else len(lines) - 1
        self._read(lines[target])
        return True

    def _next_piece(self, inputEvent=None):
        return self._step_line(True)

    def _previous_piece(self, inputEvent=None):
        return self._step_line(False)

    def _next_heading(self, inputEvent=None):
        return self._step(True, pyatspi.ROLE_HEADING, messages.NO_MORE_HEADINGS)

    def _previous_heading(self, inputEvent=None):
        return self._step(False, pyatspi.ROLE_HEADING, messages.NO_MORE_HEADINGS)

    def _next_link(self, inputEvent=None):
        return self._step(True, pyatspi.ROLE_LINK, messages.NO_MORE_LINKS)

    def _previous_link(self, inputEvent=None):
        return self._step(False, pyatspi.ROLE_LINK, messages.NO_MORE_LINKS)

    def _say_all(self, inputEvent=None):
        if not self._reading_the_page():
            return self._say_all_elsewhere(self, inputEvent)
        document = _document_of(orca_state.locusOfFocus)
        pieces = _pieces(document)
        here = self._place_in(pieces)
        start = pieces.index(here) if here in pieces else 0
        speech.stop()
        for piece in pieces[start:]:
            speech.speak(self._utterances(piece))
        if pieces:
            self._here = pieces[-1]
        return True

    # What the page and the window tell.

    def locusOfFocusChanged(self, event, oldFocus, newFocus):
        # Tab into the page: the engine says its document has the focus after the element that
        # has it. The element is said, not the document.
        if newFocus is not None and _document_of(newFocus) == newFocus:
            if oldFocus is not None and oldFocus != newFocus \
               and _document_of(oldFocus) == newFocus:
                _log("the focus stays on %s in the page" % oldFocus)
                orca.setLocusOfFocus(event, oldFocus, notifyScript=False)
                return
            focused = self._focused_in(newFocus)
            if focused is not None:
                _log("the focus is on %s in the page" % focused)
                orca.setLocusOfFocus(event, focused)
                return
        # Back in the window with the keyboard in the page: the pane says it has the focus, and
        # the element of its page that had it is said.
        document = self._document_in(newFocus)
        element = self._focus_in_page
        if document is not None and element is not None and _document_of(element) == document:
            orca.setLocusOfFocus(event, element)
            return
        if _document_of(newFocus) not in (None, newFocus):
            self._here = self._focus_in_page = newFocus
        super().locusOfFocusChanged(event, oldFocus, newFocus)

    @staticmethod
    def _document_in(pane):
        """The document of `pane` when it is the pane holding the page, else None."""
        try:
            if pane is None or pane.getRole() != pyatspi.ROLE_FILLER or pane.childCount != 1:
                return None
            child = pane.getChildAtIndex(0)
            return child if child.getRole() == pyatspi.ROLE_DOCUMENT_WEB else None
        except Exception:
            return None

    def _focused_in(self, document):
        for index in range(document.childCount):
            found = self.utilities.focusedObject(document.getChildAtIndex(index))
            if found is not None:
                return found
        return None

    def skipObjectEvent(self, event):
        # Tab into the page: the engine gives the focus to an element, then says its document
        # has it. The element's event is not skipped for the document's.
        if event.type == "object:state-changed:focused" and event.detail1:
            newer, _ = self.eventCache.get(event.type, [None, 0])
            try:
                if newer is not None and newer.source != event.source \
                   and newer.source == _document_of(event.source):
                    return False
            except Exception:
                pass
        return super().skipObjectEvent(event)

    def onFocusedChanged(self, event):
        if event.detail1:
            # The next focus after reading gave a link the focus is that link's, or none is.
            moved_to, self._moved_to = self._moved_to, None
            if moved_to is not None and event.source == moved_to:
                # Given the focus by reading it: already said.
                self._focus_in_page = event.source
                orca.setLocusOfFocus(event, event.source, notifyScript=False)
                return
        super().onFocusedChanged(event)

    def onDocumentLoadComplete(self, event):
        # Said once the page's objects have come, soon after: its title and what it has.
        self._here = None
        tries = iter(range(30))
        GLib.timeout_add(100, lambda: not self._say_loaded(next(tries, None)))

    def _say_loaded(self, tries_left):
        """Says the page has loaded; False while its objects have not come."""
        try:
            # The window's document now: the one reported may already have been replaced.
            document = pyatspi.findDescendant(
                self.app, lambda node: node.getRole() == pyatspi.ROLE_DOCUMENT_WEB)
            name = document.name
            roles = [piece.getRole() for piece in _pieces(document)]
        except Exception:
            name, roles = "", []
        if not roles and tries_left is not None:
            return False
        self.presentMessage(messages.PAGE_LOADING_END_NAMED % name if name
                            else messages.PAGE_LOADING_END)
        summary = [part for part in (messages.headingCount(roles.count(pyatspi.ROLE_HEADING)),
                                     messages.unvisitedLinkCount(roles.count(pyatspi.ROLE_LINK)))
                   if part]
        if summary:
            self.presentMessage(messages.PAGE_SUMMARY_PREFIX % ", ".join(summary))
        return True

    def onCheckedChanged(self, event):
        # A ticked menu item: its menu has closed by the time it changes, and the new state
        # is said all the same.
        role = event.source.getRole()
        if role in (pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_CHECK_BOX) \
           and _document_of(event.source) is None \
           and event.source != orca_state.locusOfFocus:
            self.presentObject(event.source, interrupt=False)
            return
        super().onCheckedChanged(event)
