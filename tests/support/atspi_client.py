#!/usr/bin/python3
"""A screen reader's view of a program, over the accessibility bus (AT-SPI), for the tests.

  atspi_client.py tree PROGRAM           one line a node: depth, role, localized role, name,
                                         description, actions, states (tab-separated, depth as
                                         spaces)
  atspi_client.py do PROGRAM NAME ACTION does the named action of the first showing node named NAME
  atspi_client.py focused PROGRAM        the role and name of the node with the keyboard focus
  atspi_client.py pieces PROGRAM NAME    for the first showing text node named NAME: its text, then
                                         the piece at, before and after each offset by character,
                                         word, sentence and line, as "KIND OFFSET AT|BEFORE|AFTER"
                                         with each piece as START-END:TEXT
"""
import sys

import pyatspi


def application(program):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == program:
            return app
    return None


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def states(node):
    return sorted(pyatspi.stateToString(state) for state in node.getState().getStates())


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node, depth=0):
    yield depth, node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


BOUNDARIES = [("char", pyatspi.TEXT_BOUNDARY_CHAR), ("word", pyatspi.TEXT_BOUNDARY_WORD_START),
              ("sentence", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
              ("line", pyatspi.TEXT_BOUNDARY_LINE_START)]


def pieces(app, name):
    for _, node in walk(app):
        if node.name == name and showing(node) and node.getRoleName() == "text":
            text = node.queryText()
            print(text.getText(0, -1))
            for kind, boundary in BOUNDARIES:
                for offset in range(text.characterCount + 1):
                    answers = [text.getTextAtOffset(offset, boundary),
                               text.getTextBeforeOffset(offset, boundary),
                               text.getTextAfterOffset(offset, boundary)]
                    print(kind, offset, "|".join("%d-%d:%s" % (start, end, piece)
                                                 for piece, start, end in answers))
            return 0
    return 3


def main():
    command, program = sys.argv[1], sys.argv[2]
    app = application(program)
    if app is None:
        return 2
    if command == "tree":
        for depth, node in walk(app):
            if depth and not showing(node):
                continue
            print("\t".join([" " * depth + node.getRoleName(), node.getLocalizedRoleName(),
                             node.name, node.description, ",".join(actions(node)),
                             ",".join(states(node))]))
        return 0
    if command == "focused":
        for _, node in walk(app):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                print("\t".join([node.getRoleName(), node.name]))
        return 0
    if command == "pieces":
        return pieces(app, sys.argv[3])
    if command == "do":
        name, wanted = sys.argv[3], sys.argv[4]
        for _, node in walk(app):
            if node.name == name and showing(node) and wanted in actions(node):
                node.queryAction().doAction(actions(node).index(wanted))
                return 0
        return 3
    return 1


sys.exit(main())
