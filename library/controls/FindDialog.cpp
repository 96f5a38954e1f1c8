/*
 * Builds two search dialogs in code and hands what the user entered to the caller; neither
 * searches or replaces anything itself. The find dialog stays open without blocking and runs
 * OnFind at each press of its button, and the handler reads the text and options back from the
 * dialog it is given. The replace dialog blocks until it is closed and reports by its result
 * whether to go ahead. In both, the widgets are the only store: setters write to them and getters
 * read them, so values last from one Execute to the next.
 */
#include "FindDialog.h"

#include "KyConnect.h"
#include "KyControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Localizar"));
    setModal(false);
    auto* label = new QLabel(QStringLiteral("&Localizar:"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edtFindText"));
    label->setBuddy(m_text);
    m_matchCase = new QCheckBox(QStringLiteral("Diferenciar maiúsculas de minúsculas"), this);
    m_wholeWord = new QCheckBox(QStringLiteral("Somente palavras inteiras"), this);
    m_direction = new QGroupBox(QStringLiteral("Direção"), this);
    // Both radio buttons have the group box as parent, which makes them exclude each other and
    // lets one call hide the pair.
    m_up = new QRadioButton(QStringLiteral("&Acima"), m_direction);
    m_up->setObjectName(QStringLiteral("rbUp"));
    m_down = new QRadioButton(QStringLiteral("A&baixo"), m_direction);
    m_down->setObjectName(QStringLiteral("rbDown"));
    m_down->setChecked(true);
    auto* dirLayout = new QHBoxLayout(m_direction);
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);
    m_findNext = new QPushButton(QStringLiteral("Localizar &próxima"), this);
    m_findNext->setObjectName(QStringLiteral("btnFindNext"));
    m_findNext->setDefault(true);
    // The field starts empty and sends no textChanged for that, so the button has to start
    // disabled here.
    m_findNext->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout(this);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(m_text, 1);
    grid->addLayout(textRow, 0, 0, 1, 2);
    auto* checks = new QVBoxLayout;
    checks->addWidget(m_wholeWord);
    checks->addWidget(m_matchCase);
    checks->addStretch();
    grid->addLayout(checks, 1, 0);
    grid->addWidget(m_direction, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 2, 1);

    // textChanged also fires for setFindText, so a text set by code enables the button just as
    // typing does.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& t) { m_findNext->setEnabled(!t.isEmpty()); });
    KyConnect(m_findNext, &QPushButton::clicked, this, [this] {
        if (OnFind)
            OnFind(*this);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QString TFindDialog::FindText() const
{
    return m_text->text();
}

void TFindDialog::setFindText(const QString& text)
{
    m_text->setText(text);
}

// The hide flags come from isHidden, not isVisible: before the dialog is first shown no child is
// visible, yet only those hidden by a call count as hidden. A new dialog thus returns frDown
// alone.
TFindOptions TFindDialog::Options() const
{
    TFindOptions o;
    o = o.with(frDown, m_down->isChecked());
    o = o.with(frMatchCase, m_matchCase->isChecked());
    o = o.with(frWholeWord, m_wholeWord->isChecked());
    o = o.with(frHideMatchCase, m_matchCase->isHidden());
    o = o.with(frHideWholeWord, m_wholeWord->isHidden());
    o = o.with(frHideUpDown, m_direction->isHidden());
    return o;
}

// Replaces the whole set: an option left out is switched off, so passing only frMatchCase also
// turns the direction to up.
void TFindDialog::setOptions(TFindOptions options)
{
    m_down->setChecked(options.contains(frDown));
    // A checked button of an exclusive pair ignores setChecked(false). Without frDown, the line
    // above leaves m_down checked, and checking m_up here is what clears it.
    m_up->setChecked(!options.contains(frDown));
    m_matchCase->setChecked(options.contains(frMatchCase));
    m_wholeWord->setChecked(options.contains(frWholeWord));
    // Hiding a box keeps its check mark, so Options still reports the hidden setting.
    m_matchCase->setHidden(options.contains(frHideMatchCase));
    m_wholeWord->setHidden(options.contains(frHideWholeWord));
    m_direction->setHidden(options.contains(frHideUpDown));
}

// Returns at once. Calling it while the dialog is open brings it to the front with the text
// selected, ready to be typed over.
void TFindDialog::Execute()
{
    show();
    raise();
    activateWindow();
    m_text->setFocus();
    m_text->selectAll();
}

TReplaceDialog::TReplaceDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Substituir"));
    auto* label = new QLabel(QStringLiteral("&Localizar:"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edtFindText"));
    label->setBuddy(m_text);
    auto* replaceLabel = new QLabel(QStringLiteral("Substituir &por:"), this);
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("edtReplaceText"));
    replaceLabel->setBuddy(m_replace);
    m_ok = new QPushButton(QStringLiteral("&Substituir"), this);
    m_ok->setObjectName(QStringLiteral("btnReplace"));
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replace, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 2, 1);

    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& t) { m_ok->setEnabled(!t.isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TReplaceDialog::FindText() const
{
    return m_text->text();
}

void TReplaceDialog::setFindText(const QString& text)
{
    m_text->setText(text);
}

QString TReplaceDialog::ReplaceText() const
{
    return m_replace->text();
}

void TReplaceDialog::setReplaceText(const QString& text)
{
    m_replace->setText(text);
}

// True only when accepted with a text to find; Cancel, Esc and closing the window give false. The
// replacement may be empty. Focus and selection are set first because exec returns only after the
// dialog closes.
bool TReplaceDialog::Execute()
{
    m_text->setFocus();
    m_text->selectAll();
    return exec() == QDialog::Accepted && !m_text->text().isEmpty();
}
