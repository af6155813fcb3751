// The skin engine: holds the built-in skin, makes it active, and draws what the skin covers
// beyond the windows' own frames (the application style): popup menus, push buttons and
// single-line edits. Windows are skinned by their TsSkinProvider.
#pragma once

#include "components/TsSkin.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

class QWidget;

class TsSkinManager : public QObject {
    Q_OBJECT
public:
    struct InternalSkin {
        QString Name;
        QByteArray Data; // the packed skin, as the program carries it
    };
    enum SkinningRule { srStdForms = 1, srStdDialogs = 2, srThirdParty = 4 };
    struct MenuSupportSettings {
        QString IcoLineSkin; // the section that draws the menus' image column
        // A band down the side of menus: this engine draws none, so only false is honoured.
        bool UseExtraLine = false;
    };

    explicit TsSkinManager(QObject *parent = nullptr);

    // The skin this program carries, and its settings.
    static InternalSkin builtInSkin();
    static TsSkin builtIn();

    QList<InternalSkin> InternalSkins;
    QString SkinName;
    bool ExtendedBorders = false;
    // Either one turns the skin's drawing of menus, push buttons and edits on for the whole
    // application; the rules are not told apart (every window is skinned by its provider, and the
    // client shows no standard dialogs).
    bool SkinnedPopups = false;
    MenuSupportSettings MenuSupport;
    int SkinningRules = 0;
    QStringList ThirdButtons; // classes of push buttons skinned as well

    // Unpacks the skin named SkinName and applies it: from then on the application's menus,
    // push buttons and edits are drawn by the skin, and providers skin their windows. The skin
    // stays to the end of the run; false when there is no such skin or it does not unpack.
    bool activate();
    bool Active() const { return active_; }
    const TsSkin &skin() const { return skin_; }

    // The active manager of a window: the one among its own components or its owner's.
    static TsSkinManager *of(const QWidget *window);

private:
    bool active_ = false;
    TsSkin skin_;
};
