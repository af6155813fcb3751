// The search box: a single-line edit with the client's font and colours.
#pragma once

#include <QLineEdit>

class TsEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TsEdit(QWidget *parent = nullptr);
};
