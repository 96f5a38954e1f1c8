/*
 * Carries the contract's text from template to print. Look-up and typed id both end in
 * edtModeloContrato_IdValidate, which accepts only a template of the contract's type and then goes
 * through AtualizarTexto to MesclarModelo. That step writes the merged text into the master's
 * field Contrato and posts it. Approval, the read-only view and printing all read that same field.
 */
#include "uBaseContModel.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBRichEdit.h"
#include "MesclaContrato.h"
#include "TextoRtf.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QPrinter>
#include <QTextDocument>

namespace baseContModel {

const QString SModeloNaoCadastrado = QStringLiteral("Modelo de contrato não cadastrado ou indisponível: %s");
const QString SSemTexto = QStringLiteral("É necessária a geração do texto do contrato a partir do modelo.");
const QString SAtualizarTexto = QStringLiteral("Confirmar a atualização do texto atual do contrato com o modelo?");

} // namespace baseContModel

TFBaseContModel::TFBaseContModel(QWidget* AOwner) : TFBaseCont(AOwner)
{
    // clang-format off
    pagContrato = MontarPagina(this, {.Name = "pagContrato", .Title = "Contrato", .Subtitle = "Edição do contrato",
        .Rows = {
            {.Kind = ckComboEdit, .Name = "edtModeloContrato_Id", .Caption = "Contrato", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtModeloContrato_IdButtonClick(); }, .DataType = dtInteger,
             .OnValidate = [this](QObject*) { edtModeloContrato_IdValidate(); }, .Into = &edtModeloContrato_Id},
            {.Kind = ckEdit, .Name = "edtModeloContrato_Descricao", .Beside = true, .ReadOnly = true, .TabStop = false,
             .Into = &edtModeloContrato_Descricao},
            {.Kind = ckButton, .Name = "btnMesclar", .Caption = "&Mesclar", .Width = 12, .Beside = true,
             .OnChange = [this](QObject*) { btnMesclarClick(); }, .Into = &btnMesclar},
            {.Kind = ckButton, .Name = "btnImprimir", .Caption = "&Imprimir", .Width = 12, .Beside = true,
             .OnChange = [this](QObject*) { btnImprimirClick(); }, .Into = &btnImprimir},
            {.Kind = ckRichEdit, .Name = "rchContrato", .Field = "Contrato", .ReadOnly = true, .Into = &rchContrato},
        }});
    // clang-format on
    // The stored RTF is only shown: the edit never writes it back.
    rchContrato->LerTexto = [](QTextDocument& d, const QString& texto) { LerRtf(texto, d); };
}

void TFBaseContModel::mniAprovarContratoClick()
{
    VerificarRegistro();
    // A text of blanks alone counts as none, and the error stops the approval before the base's
    // command runs.
    if (dsMestre->FieldByName(QStringLiteral("Contrato")).AsString().trimmed().isEmpty())
        RaiseError(baseContModel::SSemTexto);
    TFBaseCont::mniAprovarContratoClick();
}

void TFBaseContModel::edtModeloContrato_IdButtonClick()
{
    TModeloContrato m;
    if (!GetBusca().ModeloContratoTipo(m, dsMestre->FieldByName(QStringLiteral("Tipo")).AsString()))
        return;
    edtModeloContrato_Id->setAsInteger(m.Id);
    edtModeloContrato_Descricao->setText(m.Descricao);
    // Called explicitly so that a looked-up id gets the same check and merge as a typed one.
    edtModeloContrato_IdValidate();
}

void TFBaseContModel::edtModeloContrato_IdValidate()
{
    const QString texto = edtModeloContrato_Id->Text().trimmed();
    if (texto.isEmpty()) {
        edtModeloContrato_Descricao->setText(QString());
        return;
    }
    // An id that is no integer, such as "12a", leaves ok false and binds null; "Id = NULL" matches
    // no row, so it ends in the same error as an unknown id.
    bool ok = false;
    const int id = texto.toInt(&ok);
    const auto q =
        KyOpenQuery(*dsMestre->Connection(),
                    QStringLiteral("SELECT Id, Descricao FROM ModeloContrato WHERE Id = :Id AND Tipo = :Tipo"),
                    {{"Id", ok ? Variant(id) : Variant::null()},
                     {"Tipo", dsMestre->FieldByName(QStringLiteral("Tipo")).AsString()}});
    // A template of another type lands here too. The edits are emptied before the error so that
    // "&Mesclar" can't use the refused id, while texto keeps what was typed for the message.
    if (q->IsEmpty()) {
        edtModeloContrato_Id->setText(QString());
        edtModeloContrato_Descricao->setText(QString());
        RaiseErrorFmt(baseContModel::SModeloNaoCadastrado, {texto});
    }
    edtModeloContrato_Descricao->setText(q->FieldByName(QStringLiteral("Descricao")).AsString());
    AtualizarTexto();
}

void TFBaseContModel::btnMesclarClick()
{
    if (!edtModeloContrato_Id->Text().trimmed().isEmpty())
        AtualizarTexto();
}

void TFBaseContModel::AtualizarTexto()
{
    // A first text is merged without a question. Over an existing one the default is No, and
    // declining keeps the text although the edits already show the new template.
    if (!dsMestre->FieldByName(QStringLiteral("Contrato")).AsString().isEmpty()) {
        if (MessageDlgDef(baseContModel::SAtualizarTexto, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
            return;
        VerificarSalvar({dsMestre});
    }
    MesclarModelo();
}

void TFBaseContModel::MesclarModelo()
{
    SqlConnection& c = *dsMestre->Connection();
    const int id = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    const TValoresContrato valores = LerValoresContrato(c, id);
    Cortesia = valores.Cortesia;
    const QString modelo = TextoModeloContrato(c, edtModeloContrato_Id->AsInteger(),
                                               dsMestre->FieldByName(QStringLiteral("Tipo")).AsString());
    // The :: selects the free function; the plain name would find this method, which takes no
    // arguments.
    const QString texto = ::MesclarModelo(modelo, valores);
    // Values and template are read by now, so an error in reading them can't leave the record
    // newly in edit. If it was in edit already, Post also saves its other changes.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    dsMestre->FieldByName(QStringLiteral("Contrato")).setAsString(texto);
    dsMestre->Post();
}

// Tipo must be a value of TListaContrato, since the cast doesn't check it. Cortesia stays false
// until a first merge sets it.
QString TFBaseContModel::TextoLista(int Tipo)
{
    return ::TextoLista(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                        TListaContrato(Tipo), Cortesia);
}

void TFBaseContModel::ImprimirContrato(QPagedPaintDevice& Dispositivo)
{
    // The document is built from the stored field, not from the on-screen edit, so any paged
    // device can be given.
    QTextDocument d;
    LerRtf(dsMestre->FieldByName(QStringLiteral("Contrato")).AsString(), d);
    d.print(&Dispositivo);
}

void TFBaseContModel::btnImprimirClick()
{
    VerificarSalvar({dsMestre});
    if (!ExecutePrintDialog())
        return;
    QPrinter impressora;
    impressora.setDocName(QStringLiteral("Contrato"));
    ImprimirContrato(impressora);
}
