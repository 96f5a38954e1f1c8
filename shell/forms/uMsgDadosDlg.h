#pragma once

// The message box with a grid of rows under its text: it warns, tells or asks about the rows it
// lists, or lets the user pick one of them (the chosen row stays the dataset's current record).
// The routines create the dialog, run it modally and free it:
//   if (MsgDadosConfirmacao(qry, 600, 400, "Excluir os registros abaixo?")) ...

#include "KyMessageBox.h"
#include "uBase.h"

#include <QString>

class DataSet;
class QLabel;
class QShowEvent;
class TKyBitBtn;
class TKyDataSource;
class TKyDBGrid;
class TKyImage;

// The standard kinds of a bitmap button: the platform's caption and picture for the kind, and the
// modal result its click gives the form.
enum TBitBtnKind { bkOK, bkCancel, bkYes, bkNo };
void DefinirTipoBotao(TKyBitBtn* Botao, TBitBtnKind Tipo);
// The modal result of the button's kind (mrNone before it has one).
int ResultadoBotao(const TKyBitBtn* Botao);

// The grid's columns widened to fill the grid when they leave part of it empty (never narrowed).
void AjustarColunasGrid(TKyDBGrid* Grid);

class TFMsgDadosDlg : public TFBase {
    Q_OBJECT
public:
    explicit TFMsgDadosDlg(QWidget* AOwner = nullptr);

    TKyImage* Image = nullptr;
    QLabel* lblMensagem = nullptr;
    TKyDBGrid* Grid = nullptr;
    TKyBitBtn* btnOk = nullptr;
    TKyBitBtn* btnCancelar = nullptr;
    TKyDataSource* DataSource = nullptr;

    // The text above the grid ("\r" breaks a line).
    QString Msg() const;
    void setMsg(const QString& Msg);
    TMsgDlgType Tipo() const { return FTipo; }
    void setTipo(TMsgDlgType Tipo) { FTipo = Tipo; }

    // Places each visible button, from the last to the first, at the bottom right.
    void PosicionarBotoes();

    void FormCreate() override;
    // Buttons, icon and caption by the kind; then the text, the grid and the buttons laid out.
    void FormShow() override;
    // Enter presses OK (when it can be pressed), Esc presses Cancel.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void GridDblClick();

protected:
    // The columns are fitted once the grid has its size on the screen.
    void showEvent(QShowEvent* event) override;

private:
    void Posicionar();
    bool OkPressionavel() const;

    TMsgDlgType FTipo = mtWarning;
};

// The dialog of the kind over the dataset, Width x Height; the modal result of the button pressed.
int MsgDados(DataSet* DataSet, int Width, int Height, const QString& Mensagem, TMsgDlgType Tipo);
int MsgDadosAviso(DataSet* DataSet, int Width, int Height, const QString& Mensagem);
int MsgDadosErro(DataSet* DataSet, int Width, int Height, const QString& Mensagem);
int MsgDadosInformacao(DataSet* DataSet, int Width, int Height, const QString& Mensagem);
// True when the user answered Yes (which needs at least one row).
bool MsgDadosConfirmacao(DataSet* DataSet, int Width, int Height, const QString& Mensagem);
// Lets the user pick a row: True when OK was pressed, the row chosen being the current record.
bool MsgDadosSelecionar(DataSet* DataSet, int Width, int Height, const QString& Caption, const QString& Mensagem);
