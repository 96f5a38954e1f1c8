/*
 * Holds two dialogs over the stops of the schedule open in FFormHorario. The first offers the
 * stops of the schedule's line in two lists and, on OK, turns the difference between them into
 * deletions and insertions in one transaction. The second edits the details of one stop on the
 * form's own detail dataset. The Abrir functions set FFormHorario before anything else, because
 * both dialogs read the schedule through it.
 */
#include "uHorarioItemDlg.h"

#include "DataModule.h"
#include "DialogosParada.h"
#include "Horarios.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyExtCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "SqlTransaction.h"
#include "VigenciasHorario.h"
#include "uCadHorario.h"

#include <memory>

// ---- Stop choice

TFHorarioItemDlg::TFHorarioItemDlg(QWidget* AOwner) : TFBaseListaDuplaCDS(AOwner)
{
    TitulosEscolhaParadas(*this, "FHorarioItemDlg", "Seccionamentos do horário",
                          "Escolha abaixo os seccionamentos que serão atendidos pelo horário.");
}

void TFHorarioItemDlg::Preparar()
{
    // The two hidden keys travel with each row: HorarioItem_Id tells on closing whether the stop
    // was already served, and ComplementoRota_Id is what a new stop is stored with.
    CriarListasParadas(*this, {{"ComplementoRota_Id", ftInteger, 0, nullptr, 0, coOculto},
                               {"HorarioItem_Id", ftInteger, 0, nullptr, 0, coOculto},
                               {"Codigo", ftString, 4, "Código", 10},
                               {"Nome", ftString, 30, "Nome", 40},
                               {"LinhaKmPercurso", ftCurrency, 0, "Km percurso", 10}});
    // The LEFT JOIN leaves HorarioItem_Id null for a stop the schedule does not serve yet. A stop
    // is offered only if it has a LinhaKmTempo row in the schedule's direction, and the order
    // follows the distance travelled.
    auto q = KyOpenQuery(
        *FFormHorario->dsMestre->Connection(),
        QStringLiteral("SELECT ComplementoRota.Id AS ComplementoRota_Id, HorarioItem.Id AS HorarioItem_Id,"
                       " Seccionamento.Codigo, Seccionamento.Nome, LinhaKmTempo.KmPercurso AS LinhaKmPercurso"
                       " FROM Horario"
                       " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
                       " JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id"
                       " JOIN ComplementoRota ON ComplementoRota.Rota_Id = Rota.Id"
                       " JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id"
                       " AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id"
                       " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                       " LEFT JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id"
                       " AND HorarioItem.ComplementoRota_Id = ComplementoRota.Id"
                       " WHERE Horario.Id = :Horario_Id AND LinhaKmTempo.Sentido = Horario.Sentido"
                       " ORDER BY LinhaKmTempo.KmPercurso"),
        {{"Horario_Id", FFormHorario->HorarioAtual()}});
    CarregarListasParadas(*this, *q);
}

// Writes the choice only when the base lets the dialog close and the user pressed OK. A row in
// CDS1 with HorarioItem_Id 15 was served and has been taken out, so it is deleted; a row in CDS2
// with null is new and is appended. A null in CDS1 or a 15 in CDS2 means no change.
void TFHorarioItemDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseListaDuplaCDS::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    TKyZDataSet& itens = *FFormHorario->dsHorarioItem;
    if (!itens.Active())
        itens.Open();
    itens.DisableControls();
    CDS1->DisableControls();
    CDS2->DisableControls();
    // Shared by success and failure. A half-filled append is cancelled first, and the refresh then
    // makes the form show what is really stored.
    const auto fim = [&] {
        if (itens.IsEditing())
            itens.Cancel();
        itens.EnableControls();
        itens.RefreshAll();
        CDS1->EnableControls();
        CDS2->EnableControls();
    };
    try {
        // Declared inside the try so that it is destroyed before the catch body runs; the refresh
        // in fim thus happens after the transaction has ended.
        SqlTransaction tx(*itens.Connection());
        for (CDS1->First(); !CDS1->Eof(); CDS1->Next()) {
            const Field& item = CDS1->FieldByName("HorarioItem_Id");
            if (item.IsNull() || item.AsInteger() == 0)
                continue;
            // A stop the stops grid does not show (no km/time set yet) goes by the same rules.
            if (itens.Locate(QStringLiteral("Id"), item.Value()))
                itens.Delete();
            else
                ExcluirParadaHorario(*itens.Connection(), item.AsInteger());
        }
        for (CDS2->First(); !CDS2->Eof(); CDS2->Next()) {
            if (!CDS2->FieldByName("HorarioItem_Id").IsNull())
                continue;
            itens.Append();
            itens.FieldByName(QStringLiteral("ComplementoRota_Id"))
                .setAsInteger(CDS2->FieldByName("ComplementoRota_Id").AsInteger());
            itens.ForceValue(QStringLiteral("Seccionamento_Codigo"), CDS2->FieldByName("Codigo").Value());
            itens.ForceValue(QStringLiteral("Seccionamento_Nome"), CDS2->FieldByName("Nome").Value());
            itens.Post();
        }
        // The cache is dropped only after the commit, otherwise it could be filled again with the
        // old stops. If the commit throws, the cache stays untouched.
        tx.commit();
        if (FFormHorario->Confirmado())
            DM->InvalidarHorarioCache();
    } catch (...) {
        fim();
        throw;
    }
    fim();
}

void AbrirHorarioItem(TFCadHorario* Form)
{
    std::unique_ptr<TFHorarioItemDlg> dlg(CreateForm<TFHorarioItemDlg>());
    // Must come before Preparar, which takes the connection and the current schedule from this
    // form.
    dlg->FFormHorario = Form;
    dlg->Preparar();
    dlg->ShowModal();
}

// ---- Stop detail

TFHorarioItemDetalheDlg::TFHorarioItemDetalheDlg(QWidget* AOwner) : TFVigenciaDataDlg(AOwner)
{
    setObjectName(QStringLiteral("FHorarioItemDetalheDlg"));
    setWindowTitle(QStringLiteral("Detalhes do seccionamento"));
    resize(470, 560);
    pagMestre->setTitle(QStringLiteral("Detalhes do seccionamento"));
    pagMestre->setSubtitle(QStringLiteral("Informe os dados do seccionamento."));

    MontarGruposParada(*this, pagMestre, 245, 95);
    MontarControlesParada(*this, DataSource);
    grpCancelamento->setGeometry(10, 430, 450, 70);
    setActiveControl(edtDataInicial);
}

void TFHorarioItemDetalheDlg::FormShow()
{
    // Done on showing because FFormHorario is not yet set in the constructor. The box is enabled
    // only when Intermediario is not zero; without a form or an open dataset it stays disabled.
    chkTrocaCobrador->setEnabled(FFormHorario && FFormHorario->dsMestre->Active()
                                 && FFormHorario->dsMestre->FieldByName(QStringLiteral("Intermediario")).AsInteger()
                                        != 0);
    TFVigenciaDataDlg::FormShow();
    // A cancelled period can still be viewed, but these boxes become read-only and are skipped by
    // the Tab key.
    if (Cancelada())
        for (TKyDBCheckBox* c : {chkTrocaMotorista, chkTrocaCobrador, chkIntervaloMotorista}) {
            c->setReadOnly(true);
            c->setFocusPolicy(Qt::NoFocus);
        }
}

void AbrirHorarioItemDetalhe(TFCadHorario* Form)
{
    std::unique_ptr<TFHorarioItemDetalheDlg> dlg(CreateForm<TFHorarioItemDetalheDlg>());
    dlg->FFormHorario = Form;
    // Form and dataset are both set before ShowModal, since FormShow already reads them.
    dlg->setDataSet(Form->dsHorarioItemDetalhe);
    dlg->ShowModal();
}
