/*
 * Fills a pair of lists from the line's data, lets the user move rows between them and writes the
 * lower list back on OK. The three dialogs follow one path: the Executar function sets FFormLinha,
 * CarregarDados splits the rows by whether they are already linked, and FormCloseQuery collects
 * the lower list, saves it and refreshes the dataset shown by the line form. FFormLinha has to be
 * set before loading, since both loading and saving take the line's id from it.
 */
#include "uLinhaSelecaoDlg.h"

#include "DataModule.h"
#include "KyAmpulheta.h"
#include "KyDBClient.h"
#include "KyExtCtrls.h"
#include "KyListaColunas.h"
#include "KyProgressDlg.h"
#include "LinhaItinerarios.h"
#include "uCadLinha.h"

#include <memory>

namespace {

// Both lists take the same fields, ordered by the index; the rows the predicate takes go to the
// lower list, the others to the upper one, both then on their first row.
template <class L, class F> void carregarListas(TFBaseListaDuplaCDS* dlg, const TKyColunasLista<L>& colunas,
                                                const QString& indice, const std::vector<L>& linhas, F&& selecionada)
{
    // Holds pointers into the caller's vector rather than copies, so that vector must live until
    // both lists are filled. A temporary passed as an argument does.
    std::vector<const L*> lista[2];
    for (const L& l : linhas)
        lista[selecionada(l) ? 1 : 0].push_back(&l);
    // Pairs the datasets with the halves: CDS1 takes lista[0], the unselected rows, and CDS2 takes
    // lista[1]. The fields are created before the index names one of them and before any row is
    // added.
    int n = 0;
    for (TKyClientDataSet* cds : {dlg->CDS1, dlg->CDS2}) {
        colunas.Criar(*cds);
        cds->setIndexFieldNames(indice);
        colunas.Preencher(*cds, lista[n++]);
    }
}

// The save step reads "Id" back by this name, so the column has to exist even though it is marked
// coOculto.
const TKyColunasLista<TSecaoLinha> colunasSecao{
    {"Id", ftInteger, 0, nullptr, 0, &TSecaoLinha::Id, coOculto},
    {"Codigo", ftString, 4, "Código", 0, &TSecaoLinha::Codigo},
    {"Nome", ftString, 30, "Nome", 45, &TSecaoLinha::Nome},
};
const TKyColunasLista<TLinhaEstadual> colunasEstadual{
    {"Id", ftInteger, 0, nullptr, 0, &TLinhaEstadual::Id, coOculto},
    {"Codigo", ftString, 5, "Código", 0, &TLinhaEstadual::Codigo},
    {"Origem", ftString, 30, "Origem", 25, &TLinhaEstadual::Origem},
    {"Destino", ftString, 30, "Destino", 25, &TLinhaEstadual::Destino},
};
// Posicao, SeccInicial_Id and SeccFinal_Id are what the save step reads back; the codes and names
// are there for the user.
const TKyColunasLista<TParItinerario> colunasItinerario{
    {"Posicao", ftFloat, 0, nullptr, 0, &TParItinerario::Posicao, coOculto},
    {"SeccInicial_Id", ftInteger, 0, nullptr, 0, &TParItinerario::SeccInicial_Id, coOculto},
    {"SeccInicial_Codigo", ftString, 4, "Origem", 0, &TParItinerario::SeccInicial_Codigo},
    {"SeccInicial_Nome", ftString, 30, "Seccionamento origem", 0, &TParItinerario::SeccInicial_Nome},
    {"SeccFinal_Id", ftInteger, 0, nullptr, 0, &TParItinerario::SeccFinal_Id, coOculto},
    {"SeccFinal_Codigo", ftString, 4, "Destino", 0, &TParItinerario::SeccFinal_Codigo},
    {"SeccFinal_Nome", ftString, 30, "Seccionamento destino", 0, &TParItinerario::SeccFinal_Nome},
};

// The rows of the lower list, in its order, read by the given function.
template <typename F> void percorrer(DataSet* cds, F&& f)
{
    // The scan moves the cursor of the same dataset that the list shows, so the guard must last
    // until the loop ends.
    DisabledControls quieto(*cds, DisabledControls::RestoreCursor);
    for (cds->First(); !cds->Eof(); cds->Next())
        f(*cds);
}

void titulos(TFBaseListaDuplaCDS* dlg, const QString& disponiveis, const QString& selecionados)
{
    dlg->pnlTituloLista1->setCaption(disponiveis);
    dlg->pnlTituloLista2->setCaption(selecionados);
}

} // namespace

// ---- Vias and toll-plaza sections

TFLinhaViaDlg::TFLinhaViaDlg(QWidget* AOwner) : TFBaseListaDuplaCDS(AOwner)
{
    setObjectName(QStringLiteral("FLinhaViaDlg"));
    setWindowTitle(QStringLiteral("Seleção da via"));
    resize(392, 480);
    pagMestre->setTitle(QStringLiteral("Seleção da via"));
    pagMestre->setSubtitle(
        QStringLiteral("Selecione os seccionamentos por onde a linha passa que servem como pontos de referência."));
    titulos(this, QStringLiteral("Seccionamentos disponíveis"), QStringLiteral("Seccionamentos selecionados"));
}

bool TFLinhaViaDlg::PracaPedagio() const
{
    // Worked out from the line form's active page at each call. Loading and saving both ask, so
    // the page must not change while the dialog is open; otherwise one kind would be loaded and
    // the other written.
    return FFormLinha->Assistente->activePage() != FFormLinha->pagVia;
}

void TFLinhaViaDlg::CarregarDados()
{
    // A section with a nonzero Vinculo_Id is already linked to the line and starts in the lower
    // list.
    carregarListas(this, colunasSecao, QStringLiteral("Id"),
                   SecoesLinha(DM->Connection, FFormLinha->Linha_Id(), PracaPedagio()),
                   [](const TSecaoLinha& s) { return s.Vinculo_Id != 0; });
}

void TFLinhaViaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseListaDuplaCDS::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    TAmpulheta ampulheta;
    std::vector<int> secoes;
    percorrer(CDS2, [&](DataSet& d) { secoes.push_back(d.FieldByName("Id").AsInteger()); });
    GravarSecoesLinha(DM->Connection, FFormLinha->Linha_Id(), PracaPedagio(), secoes);
    // Only the vias have a dataset to refresh here. It is skipped when not open, and not reached
    // when the write fails.
    if (!PracaPedagio() && FFormLinha->dsVia->Active()) {
        FFormLinha->dsVia->RefreshAll();
        FFormLinha->dsVia->First();
    }
}

void ExecutarLinhaViaDlg(TFCadLinha* FormLinha, bool PracaPedagio)
{
    std::unique_ptr<TFLinhaViaDlg> dlg(CreateForm<TFLinhaViaDlg>());
    dlg->FFormLinha = FormLinha;
    // The argument changes only the texts. What is loaded and saved follows the form's active
    // page, so the caller must pass a value that agrees with it.
    if (PracaPedagio) {
        dlg->pagMestre->setTitle(QStringLiteral("Seleção do seccionamento"));
        dlg->pagMestre->setSubtitle(
            QStringLiteral("Selecione os seccionamentos de referência para as praças de pedágio"));
    }
    dlg->CarregarDados();
    dlg->ShowModal();
}

// ---- State lines

TFLinhaEstadualDlg::TFLinhaEstadualDlg(QWidget* AOwner) : TFBaseListaDuplaCDS(AOwner)
{
    setObjectName(QStringLiteral("FLinhaEstadualDlg"));
    setWindowTitle(QStringLiteral("Seleção de linhas estaduais"));
    resize(592, 480);
    pagMestre->setTitle(QStringLiteral("Seleção de linhas estaduais"));
    titulos(this, QStringLiteral("Disponíveis"), QStringLiteral("Selecionados"));
}

void TFLinhaEstadualDlg::CarregarDados()
{
    carregarListas(this, colunasEstadual, QStringLiteral("Id"), LinhasEstaduais(DM->Connection, FFormLinha->Linha_Id()),
                   [](const TLinhaEstadual& l) { return l.Vinculo_Id != 0; });
}

void TFLinhaEstadualDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseListaDuplaCDS::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    TAmpulheta ampulheta;
    std::vector<int> linhas;
    percorrer(CDS2, [&](DataSet& d) { linhas.push_back(d.FieldByName("Id").AsInteger()); });
    GravarLinhasEstaduais(DM->Connection, FFormLinha->Linha_Id(), linhas);
    // The page is reloaded after the write so that it shows the new links, and starts again on the
    // first row.
    if (FFormLinha->dsEstadual->Active()) {
        FFormLinha->dsEstadual->RefreshAll();
        FFormLinha->dsEstadual->First();
    }
    if (DM)
        DM->InvalidarHorarioCache();
}

void ExecutarLinhaEstadualDlg(TFCadLinha* FormLinha)
{
    std::unique_ptr<TFLinhaEstadualDlg> dlg(CreateForm<TFLinhaEstadualDlg>());
    dlg->FFormLinha = FormLinha;
    dlg->CarregarDados();
    dlg->ShowModal();
}

// ---- Itineraries

TFItinerarioLinhaDlg::TFItinerarioLinhaDlg(QWidget* AOwner) : TFBaseListaDuplaCDS(AOwner)
{
    setObjectName(QStringLiteral("FItinerarioLinhaDlg"));
    setWindowTitle(QStringLiteral("Seleção de itinerários"));
    resize(500, 550);
    pagMestre->setTitle(QStringLiteral("Seleção de itinerários"));
    titulos(this, QStringLiteral("Itinerários disponíveis"), QStringLiteral("Itinerários selecionados"));
}

void TFItinerarioLinhaDlg::CarregarDados()
{
    TAmpulheta ampulheta;
    carregarListas(this, colunasItinerario, QStringLiteral("Posicao"),
                   ParesItinerario(DM->Connection, FFormLinha->Linha_Id()),
                   [](const TParItinerario& p) { return p.ItinerarioLinha_Id != 0; });
}

void TFItinerarioLinhaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseListaDuplaCDS::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Only the position and the two section ids are carried over; the remaining members,
    // ItinerarioLinha_Id among them, keep the defaults of a new TParItinerario.
    std::vector<TParItinerario> selecionados;
    percorrer(CDS2, [&](DataSet& d) {
        TParItinerario p;
        p.Posicao = d.FieldByName("Posicao").AsFloat();
        p.SeccInicial_Id = d.FieldByName("SeccInicial_Id").AsInteger();
        p.SeccFinal_Id = d.FieldByName("SeccFinal_Id").AsInteger();
        selecionados.push_back(p);
    });
    // The chosen pairs keep the order they have on the line, whatever the list is sorted by.
    std::stable_sort(selecionados.begin(), selecionados.end(),
                     [](const TParItinerario& a, const TParItinerario& b) { return a.Posicao < b.Posicao; });
    TKyProgressDlg progresso;
    progresso.setShowCancel(true);
    progresso.Show();
    // Raised before the write and lowered last in the guard below, so the form still sees it set
    // while its dataset is reopened.
    FFormLinha->setAtualizandoItinerario(true);
    // Runs on every way out, including an exception from the write, so the flag cannot stay set.
    // It is declared after progresso and is therefore run before that window is destroyed.
    auto fim = qScopeGuard([this, &progresso] {
        progresso.Close();
        if (FFormLinha->dsItinerario->Active()) {
            FFormLinha->dsItinerario->ReOpen();
            FFormLinha->dsItinerario->First();
        }
        FFormLinha->setAtualizandoItinerario(false);
    });
    GravarItinerarios(DM->Connection, FFormLinha->Linha_Id(), selecionados,
                      [&progresso](const QString& fase, int pos, int max) {
                          // The caption and maximum are set only when the phase or its size
                          // changes, not on each call.
                          if (progresso.Caption() != fase || progresso.Max() != max) {
                              progresso.setCaption(fase);
                              progresso.setMax(max);
                          }
                          // Steps forward until the bar reaches pos: from 3 to 5 takes two steps
                          // of one. A pos at or below the current position adds none.
                          while (progresso.Position() < pos)
                              progresso.StepIt(true);
                          progresso.Update(true);
                      });
    // Reached only when the write succeeded. The guard runs after this, so the cache is
    // invalidated before the itinerary dataset is reopened.
    if (DM)
        DM->InvalidarHorarioCache();
}

void ExecutarItinerarioLinhaDlg(TFCadLinha* FormLinha)
{
    std::unique_ptr<TFItinerarioLinhaDlg> dlg(CreateForm<TFItinerarioLinhaDlg>());
    dlg->FFormLinha = FormLinha;
    dlg->CarregarDados();
    dlg->ShowModal();
}
