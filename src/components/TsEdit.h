// The search box: a single-line edit with the client's font and colours; while a skin is active,
// those of its skin section.
#pragma once

#include "components/TsSkin.h"

#include <QLineEdit>

class TsEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TsEdit(QWidget *parent = nullptr);

    QString SkinSection = QStringLiteral("EDIT");
    void applySkin(const TsSkinSection &section);
};
