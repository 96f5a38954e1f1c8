/*
 * Two modal dialogs over the trip registry's stop dataset. The first splits the schedule's stops
 * into two lists and on OK turns the moves between them into deletes and appends, followed by a
 * new computation of the times, all in one transaction. The second edits the registry's current
 * stop in place through bound controls, and closing it decides between Post and Cancel. Each
 * Executar function hands the registry form to its dialog before showing it, because the other
 * methods work through that form.
 */
#include "uViagemItemDlg.h"

#include "DataModule.h"
#include "DialogosParada.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyExtCtrls.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "SqlTransaction.h"
#include "uAtualizarViagem.h"
#include "uCadViagem.h"

#include <memory>

// ---- Stop choice

TFViagemItemDlg::TFViagemItemDlg(QWidget* AOwner) : TFBaseListaDuplaCDS(AOwner)
{
    TitulosEscolhaParadas(*this, "FViagemItemDlg", "Seccionamentos da viagem",
                          "Selecione abaixo os seccionamentos para compôr a viagem.");
}

void TFViagemItemDlg::Preparar()
{
    // The fields stand in the same order as the select list below, whose first two columns are
    // both named Id, so the two must be changed together.
    CriarListasParadas(*this, {{"ComplementoRota_Id", ftInteger, 0, nullptr, 0, coOculto},
                               {"ViagemItem_Id", ftInteger, 0, nullptr, 0, coOculto},
                               {"Seccionamento_Codigo", ftString, 4, "Código", 8},
                               {"Seccionamento_Nome", ftString, 30, "Nome", 45},
                               {"Seccionamento_KmPercurso", ftFloat, 0, "Km percurso", 10}});
    // The left join on ViagemItem keeps the schedule's stops that the trip does not serve, with a
    // null ViagemItem.Id; FormCloseQuery tells old stops from new ones by that null. The other
    // left join keeps stops that have no distance recorded.
    auto q =
        KyOpenQuery(*FFormViagem->dsMestre->Connection(),
                    QStringLiteral("SELECT ComplementoRota.Id, ViagemItem.Id, Seccionamento.Codigo, Seccionamento.Nome,"
                                   " LinhaKmTempo.KmPercurso"
                                   " FROM Viagem"
                                   " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                                   " JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id"
                                   " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
                                   " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                   " LEFT JOIN (ItinerarioLinhaRota JOIN LinhaKmTempo"
                                   " ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id)"
                                   " ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
                                   " AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id"
                                   " AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id"
                                   " AND LinhaKmTempo.Sentido = Horario.Sentido"
                                   " LEFT JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id"
                                   " AND ViagemItem.ComplementoRota_Id = ComplementoRota.Id"
                                   " WHERE Viagem.Id = :Viagem_Id ORDER BY LinhaKmTempo.KmPercurso"),
                    {{"Viagem_Id", FFormViagem->ViagemAtual()}});
    CarregarListasParadas(*this, *q);
}

// Works from the difference between the lists and the ids read in Preparar. A stop moved out and
// back again still has its ViagemItem_Id in the lower list, so it is neither deleted nor appended.
void TFViagemItemDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseListaDuplaCDS::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    TKyZDataSet& itens = *FFormViagem->dsItem;
    if (!itens.Active())
        itens.Open();
    itens.Tag = 1;
    itens.DisableControls();
    CDS1->DisableControls();
    CDS2->DisableControls();
    // Declared before the transaction, so it is destroyed after it: on failure the stops are read
    // again once the transaction has ended, and the registry shows what is stored rather than
    // half-made changes.
    const auto fim = qScopeGuard([&] {
        itens.Tag = 0;
        if (itens.IsEditing())
            itens.Cancel();
        itens.First();
        itens.EnableControls();
        itens.RefreshAll();
        CDS1->EnableControls();
        CDS2->EnableControls();
        FFormViagem->AtualizarEdicao();
    });
    const bool confirmado = FFormViagem->Confirmado();
    SqlTransaction tx(*itens.Connection());
    for (CDS1->First(); !CDS1->Eof(); CDS1->Next()) {
        const Field& item = CDS1->FieldByName("ViagemItem_Id");
        // In the upper list only a stop that was in the trip when the dialog opened carries an id;
        // the rest were never in it and need no delete.
        if (!item.IsNull() && item.AsInteger() != 0 && itens.Locate(QStringLiteral("Id"), item.Value()))
            itens.Delete();
    }
    for (CDS2->First(); !CDS2->Eof(); CDS2->Next()) {
        // A stop with an id is already in the trip and keeps its row and its details.
        if (!CDS2->FieldByName("ViagemItem_Id").IsNull())
            continue;
        itens.Append();
        for (const char* campo :
             {"ComplementoRota_Id", "Seccionamento_Codigo", "Seccionamento_Nome", "Seccionamento_KmPercurso"})
            itens.ForceValue(QLatin1String(campo), CDS2->FieldByName(campo).Value());
        itens.Post();
    }
    // Runs after the deletes and appends, as the times depend on which stops remain, and before
    // the commit, so an error here undoes the change of stops as well.
    TAtualizarViagem::ClassAtualizarTempo({FFormViagem->ViagemAtual()}, true, confirmado);
    tx.commit();
    // Only a confirmed trip affects the cache, and only once the change is committed.
    if (confirmado)
        DM->InvalidarHorarioCache();
}

void ExecutarViagemItemDlg(TFCadViagem* Form)
{
    std::unique_ptr<TFViagemItemDlg> dlg(CreateForm<TFViagemItemDlg>());
    // Preparar reads the connection and the trip's id through this pointer, so it has to be set
    // first.
    dlg->FFormViagem = Form;
    dlg->Preparar();
    dlg->ShowModal();
}

// ---- Stop detail

TFViagemItemDetalheDlg::TFViagemItemDetalheDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FViagemItemDetalheDlg"));
    setWindowTitle(QStringLiteral("Detalhes do seccionamento"));
    resize(470, 330);
    pagMestre->setTitle(QStringLiteral("Detalhes do seccionamento"));
    pagMestre->setSubtitle(QStringLiteral("Informe os detalhes do seccionamento."));
    MontarGruposParada(*this, pagMestre, 70, 120);
}

// Called once for each dialog: it appends the state to the caption, and a second call would append
// it again. A stop that is only being viewed leaves the caption as it is.
void TFViagemItemDetalheDlg::Ligar(TFCadViagem* Form)
{
    FFormViagem = Form;
    TKyDataSource* fonte = Form->dtsItem;
    MontarControlesParada(*this, fonte);
    chkAtiva = OpcaoParada(grpOpcoes, fonte, "chkAtiva", "Ativa", "Seccionamento ativo?", 92);
    // The test for an open dataset comes first, so the field is not read from a closed one.
    chkTrocaCobrador->setEnabled(Form->dsMestre->Active()
                                 && Form->dsMestre->FieldByName(QStringLiteral("Intermediaria")).AsInteger() != 0);
    const TDataSetState estado = Form->dsItem->State();
    if (estado == TDataSetState::dsEdit)
        setWindowTitle(windowTitle() + QStringLiteral(" :: Alteração"));
    else if (estado == TDataSetState::dsInsert)
        setWindowTitle(windowTitle() + QStringLiteral(" :: Inclusão"));
}

void TFViagemItemDetalheDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    TKyZDataSet* itens = FFormViagem ? FFormViagem->dsItem : nullptr;
    // A refusal by the base class leaves the stop in edit, so the user can go on. A stop that is
    // not in edit has nothing to post or cancel.
    if (!CanClose || !itens || !itens->IsEditing())
        return;
    if (ModalResult() == mrOk)
        itens->Post();
    else
        itens->Cancel();
}

void ExecutarViagemItemDetalheDlg(TFCadViagem* Form)
{
    std::unique_ptr<TFViagemItemDetalheDlg> dlg(CreateForm<TFViagemItemDetalheDlg>());
    dlg->Ligar(Form);
    dlg->ShowModal();
    // A window closed without its close question leaves no stop in edit.
    if (Form->dsItem->IsEditing())
        Form->dsItem->Cancel();
}
