/*
 * Collects a source validity, an optional kind of add-on, a destination validity and a percentage,
 * and passes them to CopiarAdicionais when the dialog is closed with OK.
 * ExecutarGerarAdicionaisLinhaDlg sets FFormCadLinha before it calls Preparar, which needs that
 * form to know the line's authority. The checks and the copy both run in FormCloseQuery, while the
 * dialog is still open, so a failed check raises before anything is copied. Afterwards the line
 * form's add-on data is refreshed if it is open.
 */
#include "uGerarAdicionaisLinhaDlg.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "LinhaItinerarios.h"
#include "uBusca.h"
#include "uCadLinha.h"
#include "uConfSenhaDlg.h"
#include "uLayoutPagina.h"

#include <QComboBox>

#include <memory>

TFGerarAdicionaisLinhaDlg::TFGerarAdicionaisLinhaDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FGerarAdicionaisLinhaDlg"));
    setWindowTitle(QStringLiteral("Geração de adicionais de tarifa"));
    setBorderIcons(biSystemMenu);
    resize(440, 299);
    pagMestre->setTitle(QStringLiteral("Adicionais de tarifa"));
    pagMestre->setSubtitle(
        QStringLiteral("Geração automática de adicionais de tarifa a partir de uma vigência anterior."));
    // The id and the description come from the same chosen row, so the edit is marked validated
    // without another look-up. A cancelled search returns before either edit is touched.
    const TNotifyEvent buscarTipo = [this](QObject*) {
        TTipoAdicionalTarifa t;
        if (!GetBusca().TipoAdicionalTarifa(t, false, QString()))
            return;
        edtTipoAdicional_Id->setText(QString::number(t.Id));
        edtTipoAdicional_Descricao->setText(t.Descricao);
        edtTipoAdicional_Id->setValidated(true);
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = {
        {.Kind = ckGroup, .Name = "grpOrigem", .Caption = " Origem ", .Rows = {
            {.Kind = ckComboBox, .Name = "cbxVigenciaOrigem", .Caption = "Data de vigência", .Width = 12,
             .Style = csDropDownList, .Into = &cbxVigenciaOrigem},
            {.Kind = ckComboEdit, .Name = "edtTipoAdicional_Id", .Caption = "Tipo de adicional", .Width = 6,
             .OnButtonClick = buscarTipo, .Beside = true, .MaxLength = 5,
             .OnValidate = [this](QObject*) { validarTipo(); }, .Into = &edtTipoAdicional_Id},
            {.Kind = ckEdit, .Name = "edtTipoAdicional_Descricao", .Beside = true, .ReadOnly = true,
             .Into = &edtTipoAdicional_Descricao},
        }},
        {.Kind = ckGroup, .Name = "grpDestino", .Caption = " Destino  ", .Rows = {
            {.Kind = ckComboBox, .Name = "cbxVigenciaDestino", .Caption = "Data de vigência", .Width = 12,
             .Style = csDropDownList, .Into = &cbxVigenciaDestino},
            {.Kind = ckEdit, .Name = "edtReajuste", .Caption = "% Reajuste", .Width = 8, .Beside = true,
             .DataType = dtFloat, .Into = &edtReajuste},
        }},
    }});
    // clang-format on
    setActiveControl(cbxVigenciaOrigem->ComboBox());
}

void TFGerarAdicionaisLinhaDlg::Preparar()
{
    edtReajuste->setDisplayFormat(QStringLiteral("#,##0.00%"));
    edtReajuste->setAsFloat(0);
    cbxVigenciaOrigem->Clear();
    cbxVigenciaDestino->Clear();
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Id, VigenciaTarifaData FROM VigenciaTarifa
         WHERE PoderConcedente_Id = :PoderConcedente_Id
         ORDER BY VigenciaTarifaData DESC)"),
                         {{"PoderConcedente_Id", FFormCadLinha->PoderConcedente_Id()}});
    // One pass feeds both lists. The item's text is the date and its object is the validity's Id,
    // which FormCloseQuery reads back for the copy.
    for (q->First(); !q->Eof(); q->Next())
        for (TKyComboBox* c : {cbxVigenciaOrigem, cbxVigenciaDestino})
            c->AddItem(DateToStr(q->FieldByName("VigenciaTarifaData").AsDateTime()), q->FieldByName("Id").AsInteger());
    // Nothing is chosen beforehand; an index of -1 is what FormCloseQuery tests to demand a choice
    // in each list.
    cbxVigenciaOrigem->setItemIndex(-1);
    cbxVigenciaDestino->setItemIndex(-1);
}

void TFGerarAdicionaisLinhaDlg::validarTipo()
{
    const QString texto = edtTipoAdicional_Id->Text().trimmed();
    // The kind is optional: empty text is accepted here and reaches CopiarAdicionais as 0, because
    // toInt gives 0 for it. The description is cleared so that it does not outlive the id it
    // belonged to.
    if (texto.isEmpty()) {
        edtTipoAdicional_Descricao->setText(QString());
        return;
    }
    const int id = texto.toInt();
    const Variant descricao = KyScalar(
        DM->Connection, QStringLiteral("SELECT Descricao FROM TipoAdicionalTarifa WHERE Id = :Id"), {{"Id", id}});
    if (descricao.isNullOrUnassigned())
        RaiseError(QStringLiteral("Tipo de adicional de tarifa não cadastrado ou indisponível: %1").arg(id));
    edtTipoAdicional_Descricao->setText(descricao.toString());
}

void TFGerarAdicionaisLinhaDlg::FormCloseQuery(bool& CanClose)
{
    // The inherited check goes first and may refuse the closing. Any result other than mrOk leaves
    // without checks or copying.
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    for (TKyComboBox* c : {cbxVigenciaOrigem, cbxVigenciaDestino})
        if (c->ItemIndex() < 0) {
            // Both lists carry the same caption, so the focus is what tells the user which one the
            // message means.
            c->ComboBox()->setFocus();
            RaiseError(QStringLiteral("O campo '%1' não pode ficar em branco.").arg(c->LabelCaption()));
        }
    // Compares the dates as shown, not the Ids behind them.
    if (cbxVigenciaOrigem->Text() == cbxVigenciaDestino->Text()) {
        cbxVigenciaOrigem->ComboBox()->setFocus();
        RaiseError(QStringLiteral("Vigência de origem e destino iguais!"));
    }
    // Runs the kind's check here so that an unknown id raises before the copy starts.
    edtTipoAdicional_Id->Validate();
    TKyProgressDlg progresso;
    progresso.setShowCancel(true);
    ::CopiarAdicionais(
        DM->Connection, FFormCadLinha->Linha_Id(), cbxVigenciaOrigem->Objects(cbxVigenciaOrigem->ItemIndex()).toInt(),
        cbxVigenciaDestino->Objects(cbxVigenciaDestino->ItemIndex()).toInt(),
        edtTipoAdicional_Id->Text().trimmed().toInt(), edtReajuste->AsCurrency(), [] { return ExecutarConfSenhaDlg(); },
        [&progresso](const QString& fase, int pos, int max) {
            // A maximum different from the bar's starts a new phase, with its own caption and
            // range.
            if (progresso.Max() != max) {
                progresso.setCaption(fase);
                progresso.setMax(max);
                progresso.Show();
            }
            // Steps the bar until it reaches pos; at position 5 with a pos of 5 or less it takes
            // no step.
            while (progresso.Position() < pos)
                progresso.StepIt(true);
            progresso.Update(true);
        });
    progresso.Close();
    if (FFormCadLinha->dsAdicional->Active())
        FFormCadLinha->dsAdicional->RefreshAll();
}

void ExecutarGerarAdicionaisLinhaDlg(TFCadLinha* FormLinha)
{
    // The dialog is destroyed on return; FormLinha is only borrowed and has to outlive the modal
    // call.
    std::unique_ptr<TFGerarAdicionaisLinhaDlg> dlg(CreateForm<TFGerarAdicionaisLinhaDlg>());
    dlg->FFormCadLinha = FormLinha;
    dlg->Preparar();
    dlg->ShowModal();
}
