/*
 * Shows a message above a grid of records and returns the button chosen. The MsgDados functions
 * create the dialog, give it the dataset, size, text and type, and run it modally; FormShow then
 * picks the buttons, icon and caption from the type and places everything. Each button carries its
 * modal result as a property, so the click handler stays the same whatever kind the button has.
 * Type mtCustom leaves buttons, icon and caption to the caller, as MsgDadosSelecionar needs.
 */
#include "uMsgDadosDlg.h"

#include "DataSet.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyStdCtrls.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <memory>

namespace {

// DefinirTipoBotao writes this property and ResultadoBotao reads it, so both must use the same
// name.
const char* const ModalResultProperty = "ModalResult";

// The size comes from the widget's style, so the icon matches the one in that style's own message
// boxes.
QPixmap iconeSistema(QStyle::StandardPixmap icone, const QWidget* widget)
{
    QStyle* style = widget->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, widget);
    return style->standardIcon(icone, nullptr, widget).pixmap(size, size);
}

// Messages written with "\r" for a line break show as lines.
QString quebrasDeLinha(QString text)
{
    // The pair must be replaced first. Were the single "\r" handled before it, "a\r\nb" would
    // become "a\n\nb", with an empty line in between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

void DefinirTipoBotao(TKyBitBtn* Botao, TBitBtnKind Tipo)
{
    struct Kind {
        QDialogButtonBox::StandardButton standard;
        QStyle::StandardPixmap picture;
        int result;
    };
    // The table is indexed by the value of Tipo, so its rows must follow the order of TBitBtnKind,
    // and a kind without a row here must not be passed.
    static const Kind kinds[] = {
        {QDialogButtonBox::Ok, QStyle::SP_DialogOkButton, mrOk},
        {QDialogButtonBox::Cancel, QStyle::SP_DialogCancelButton, mrCancel},
        {QDialogButtonBox::Yes, QStyle::SP_DialogYesButton, mrYes},
        {QDialogButtonBox::No, QStyle::SP_DialogNoButton, mrNo},
    };
    const Kind& k = kinds[Tipo];
    // The platform names its standard buttons through the theme and the program's translator.
    QString text;
    {
        // The box exists just to obtain the button's caption. It owns the button, so the text is
        // copied out before the block ends and both are destroyed.
        QDialogButtonBox box;
        if (QPushButton* b = box.addButton(k.standard))
            text = b->text();
    }
    Botao->setText(text);
    Botao->setIcon(Botao->style()->standardIcon(k.picture, nullptr, Botao));
    Botao->setProperty(ModalResultProperty, k.result);
}

// A button that never went through DefinirTipoBotao has no such property and gives 0.
int ResultadoBotao(const TKyBitBtn* Botao)
{
    return Botao->property(ModalResultProperty).toInt();
}

void AjustarColunasGrid(TKyDBGrid* Grid)
{
    if (!Grid)
        return;
    // The view's client area holds neither the row indicator nor separate column lines (they lie
    // inside the cells), so what is left free is the client width less the columns.
    int livre = Grid->viewport()->width();
    for (TColumn* c : Grid->Columns())
        if (c->Visible())
            livre -= c->Width();
    // Columns are adjusted just when room is left over. With a viewport of 467 and visible columns
    // of 200 and 150, 117 is free and they are adjusted; with columns totalling 500 the result is
    // -33 and their widths stay.
    if (livre > 0)
        Grid->AdjustColWidths();
}

// ---- TFMsgDadosDlg ----

TFMsgDadosDlg::TFMsgDadosDlg(QWidget* AOwner) : TFBase(AOwner)
{
    setBorderStyle(bsDialog);
    resize(497, 306);

    DataSource = new TKyDataSource(this);
    DataSource->setObjectName(QStringLiteral("DataSource"));

    Image = new TKyImage(this);
    Image->setObjectName(QStringLiteral("Image"));

    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    // Plain text keeps a message that contains markup characters from being interpreted as rich
    // text.
    lblMensagem->setTextFormat(Qt::PlainText);
    lblMensagem->setWordWrap(true);
    lblMensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Grid = new TKyDBGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setDataSource(DataSource);
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(11);
    Grid->setTitleFont(title);
    Grid->setButtonShortCut(QKeyCombination(Qt::AltModifier, Qt::Key_Down));
    Grid->OnDblClick = [this](TDBGrid&) { GridDblClick(); };

    for (TKyBitBtn** b : {&btnOk, &btnCancelar}) {
        *b = new TKyBitBtn(this);
        (*b)->resize(75, 25);
        // Enter is the form's to give (to OK only when it can be pressed).
        (*b)->setAutoDefault(false);
        // The lambda keeps a copy of the button pointer, as the loop variable is gone by the time
        // of a click. The result is read at that moment, so FormShow can turn OK into Yes without
        // connecting again.
        TKyBitBtn* button = *b;
        connect(button, &QPushButton::clicked, this, [this, button] { setModalResult(ResultadoBotao(button)); });
    }
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    DefinirTipoBotao(btnOk, bkOK);
    DefinirTipoBotao(btnCancelar, bkCancel);
    setActiveControl(Grid);
}

QString TFMsgDadosDlg::Msg() const
{
    return lblMensagem->text();
}

void TFMsgDadosDlg::setMsg(const QString& Msg)
{
    lblMensagem->setText(quebrasDeLinha(Msg));
}

void TFMsgDadosDlg::FormCreate()
{
    TFBase::FormCreate();
    Image->setAutoSize(true);
    Grid->setOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines});
    Grid->setReadOnly(true);
}

void TFMsgDadosDlg::FormShow()
{
    TFBase::FormShow();
    ::DataSet* ds = DataSource->DataSet();
    // Without a dataset or without rows the accepting button is disabled, whether it reads OK or
    // Yes, so such a dialog can only be dismissed.
    btnOk->setEnabled(ds && !ds->IsEmpty());
    if (FTipo != mtCustom) {
        DefinirTipoBotao(btnOk, bkOK);
        btnOk->setVisible(true);
        // The button gets its kind even though it is hidden next, because Escape clicks it and
        // needs a result to return.
        DefinirTipoBotao(btnCancelar, bkCancel);
        btnCancelar->setVisible(false);
        switch (FTipo) {
        case mtWarning: Image->setPicture(iconeSistema(QStyle::SP_MessageBoxWarning, this)); break;
        case mtError: Image->setPicture(iconeSistema(QStyle::SP_MessageBoxCritical, this)); break;
        case mtInformation: Image->setPicture(iconeSistema(QStyle::SP_MessageBoxInformation, this)); break;
        case mtConfirmation:
            Image->setPicture(iconeSistema(QStyle::SP_MessageBoxQuestion, this));
            DefinirTipoBotao(btnOk, bkYes);
            DefinirTipoBotao(btnCancelar, bkNo);
            btnCancelar->setVisible(true);
            break;
        case mtCustom: break;
        }
        setWindowTitle(MsgDlgCaption(FTipo));
    }
    // Positions are computed last because they depend on the picture's size and on which buttons
    // are visible.
    Posicionar();
    PosicionarBotoes();
}

void TFMsgDadosDlg::Posicionar()
{
    Image->move(15, 15);
    int gridTop = 15;
    const QString text = Msg();
    if (!text.trimmed().isEmpty()) {
        // The 45 is three margins of 15: left of the image, between image and text, and right of
        // the text. A width of 497 with an image of 32 leaves 420 for the text, and the lower
        // bound of 1 covers very narrow dialogs.
        const int maxWidth = std::max(1, width() - Image->width() - 45);
        const QRect measured =
            QFontMetrics(lblMensagem->font())
                .boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, text);
        lblMensagem->setGeometry(Image->x() + Image->width() + 15, 15, measured.width(), measured.height());
        Image->setVisible(true);
        lblMensagem->setVisible(true);
        // The 30 is a margin of 15 above the message area and one below it. An image of 32 beside
        // a text of 60 puts the grid at 90.
        gridTop = std::max(Image->height(), measured.height()) + 30;
    } else {
        // The icon goes with the message; with a blank text the grid moves up to 15 and uses the
        // space of both.
        lblMensagem->setVisible(false);
        Image->setVisible(false);
    }
    // The last 30 leaves 15 under the buttons and 15 above them. At a height of 306 with buttons
    // of 25 and no message, the grid ends at 251 and the buttons start at 266.
    Grid->setGeometry(15, gridTop, width() - 30, height() - btnOk->height() - gridTop - 30);
}

void TFMsgDadosDlg::PosicionarBotoes()
{
    int right = width() - 15;
    // Buttons are placed from right to left. At width 497, Cancel takes x 407 and OK x 327; with
    // Cancel hidden, OK moves to 407.
    for (TKyBitBtn* b : {btnCancelar, btnOk}) {
        // isHidden() is used because MsgDadosSelecionar calls this before the dialog is shown,
        // when isVisible() would be false for both buttons.
        if (b->isHidden())
            continue;
        b->setGeometry(right - b->width(), height() - 25 - 15, b->width(), 25);
        right = b->x() - 5;
    }
}

void TFMsgDadosDlg::showEvent(QShowEvent* event)
{
    TFBase::showEvent(event);
    // The fit depends on the viewport's width, so it is done on show and not in the constructor,
    // where the grid has no final size.
    AjustarColunasGrid(Grid);
}

bool TFMsgDadosDlg::OkPressionavel() const
{
    return btnOk->isEnabled() && !btnOk->isHidden();
}

void TFMsgDadosDlg::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TFBase::FormKeyDown(Key, Shift);
    // Enter is consumed just when OK can be pressed; otherwise Key is left untouched. Setting Key
    // to 0 marks the key as handled.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (OkPressionavel()) {
            btnOk->click();
            Key = 0;
        }
    } else if (Key == Qt::Key_Escape) {
        // click() works on a hidden button as long as it is enabled, so Escape closes a plain
        // message with mrCancel and a confirmation with mrNo.
        btnCancelar->click();
        Key = 0;
    }
}

void TFMsgDadosDlg::GridDblClick()
{
    // click() ignores a disabled button by itself but not a hidden one, hence the same test as for
    // Enter.
    if (OkPressionavel())
        btnOk->click();
}

// ---- The routines ----

int MsgDados(DataSet* DataSet, int Width, int Height, const QString& Mensagem, TMsgDlgType Tipo)
{
    std::unique_ptr<TFMsgDadosDlg> dlg(CreateForm<TFMsgDadosDlg>());
    dlg->DataSource->setDataSet(DataSet);
    dlg->resize(Width, Height);
    dlg->setMsg(Mensagem);
    dlg->setTipo(Tipo);
    return dlg->ShowModal();
}

int MsgDadosAviso(DataSet* DataSet, int Width, int Height, const QString& Mensagem)
{
    return MsgDados(DataSet, Width, Height, Mensagem, mtWarning);
}

int MsgDadosErro(DataSet* DataSet, int Width, int Height, const QString& Mensagem)
{
    return MsgDados(DataSet, Width, Height, Mensagem, mtError);
}

int MsgDadosInformacao(DataSet* DataSet, int Width, int Height, const QString& Mensagem)
{
    return MsgDados(DataSet, Width, Height, Mensagem, mtInformation);
}

bool MsgDadosConfirmacao(DataSet* DataSet, int Width, int Height, const QString& Mensagem)
{
    // Any result but mrYes counts as a refusal, Escape included. With an empty dataset Yes is
    // disabled, so the answer is false.
    return MsgDados(DataSet, Width, Height, Mensagem, mtConfirmation) == mrYes;
}

bool MsgDadosSelecionar(DataSet* DataSet, int Width, int Height, const QString& Caption, const QString& Mensagem)
{
    std::unique_ptr<TFMsgDadosDlg> dlg(CreateForm<TFMsgDadosDlg>());
    dlg->DataSource->setDataSet(DataSet);
    dlg->resize(Width, Height);
    dlg->setWindowTitle(Caption);
    // With mtCustom, FormShow skips its own setup and keeps the caption, buttons and icon set
    // below. It still disables OK when there are no rows, so true means that OK was pressed with
    // rows listed.
    dlg->setTipo(mtCustom);
    DefinirTipoBotao(dlg->btnOk, bkOK);
    DefinirTipoBotao(dlg->btnCancelar, bkCancel);
    dlg->btnOk->setVisible(true);
    dlg->btnCancelar->setVisible(true);
    dlg->setMsg(Mensagem);
    dlg->Image->setPicture(iconeSistema(QStyle::SP_MessageBoxInformation, dlg.get()));
    dlg->PosicionarBotoes();
    return dlg->ShowModal() == mrOk;
}
