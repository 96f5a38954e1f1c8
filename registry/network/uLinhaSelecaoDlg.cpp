#include "uLinhaSelecaoDlg.h"

#include "DataModule.h"
#include "KyAmpulheta.h"
#include "KyDBClient.h"
#include "KyExtCtrls.h"
#include "KyProgressDlg.h"
#include "LinhaItinerarios.h"
#include "uCadLinha.h"

#include <memory>

namespace {

// Both lists take the same fields; the lower one starts empty.
void criarListas(TFBaseListaDuplaCDS* dlg, const std::vector<TKyCampoMemoria>& campos, const QString& indice)
{
    for (TKyClientDataSet* cds : {dlg->CDS1, dlg->CDS2}) {
        cds->Criar(campos);
        cds->setIndexFieldNames(indice);
    }
}

// The rows of the lower list, in its order, read by the given function.
template <typename F> void percorrer(DataSet* cds, F&& f)
{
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
    return FFormLinha->Assistente->activePage() != FFormLinha->pagVia;
}

void TFLinhaViaDlg::CarregarDados()
{
    criarListas(
        this,
        {{"Id", ftInteger, 0, nullptr, 0, true}, {"Codigo", ftString, 4, "Código"}, {"Nome", ftString, 30, "Nome", 45}},
        QStringLiteral("Id"));
    for (const TSecaoLinha& s : SecoesLinha(DM->Connection, FFormLinha->Linha_Id(), PracaPedagio())) {
        TKyClientDataSet* lista = s.Vinculo_Id != 0 ? CDS2 : CDS1;
        lista->Append();
        lista->FieldByName("Id").setAsInteger(s.Id);
        lista->FieldByName("Codigo").setAsString(s.Codigo);
        lista->FieldByName("Nome").setAsString(s.Nome);
        lista->Post();
    }
    CDS1->First();
    CDS2->First();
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
    if (!PracaPedagio() && FFormLinha->dsVia->Active()) {
        FFormLinha->dsVia->RefreshAll();
        FFormLinha->dsVia->First();
    }
}

void ExecutarLinhaViaDlg(TFCadLinha* FormLinha, bool PracaPedagio)
{
    std::unique_ptr<TFLinhaViaDlg> dlg(CreateForm<TFLinhaViaDlg>());
    dlg->FFormLinha = FormLinha;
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
    criarListas(this,
                {{"Id", ftInteger, 0, nullptr, 0, true},
                 {"Codigo", ftString, 5, "Código"},
                 {"Origem", ftString, 30, "Origem", 25},
                 {"Destino", ftString, 30, "Destino", 25}},
                QStringLiteral("Id"));
    for (const TLinhaEstadual& l : LinhasEstaduais(DM->Connection, FFormLinha->Linha_Id())) {
        TKyClientDataSet* lista = l.Vinculo_Id != 0 ? CDS2 : CDS1;
        lista->Append();
        lista->FieldByName("Id").setAsInteger(l.Id);
        lista->FieldByName("Codigo").setAsString(l.Codigo);
        lista->FieldByName("Origem").setAsString(l.Origem);
        lista->FieldByName("Destino").setAsString(l.Destino);
        lista->Post();
    }
    CDS1->First();
    CDS2->First();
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
    criarListas(this,
                {{"Posicao", ftFloat, 0, nullptr, 0, true},
                 {"SeccInicial_Id", ftInteger, 0, nullptr, 0, true},
                 {"SeccInicial_Codigo", ftString, 4, "Origem"},
                 {"SeccInicial_Nome", ftString, 30, "Seccionamento origem"},
                 {"SeccFinal_Id", ftInteger, 0, nullptr, 0, true},
                 {"SeccFinal_Codigo", ftString, 4, "Destino"},
                 {"SeccFinal_Nome", ftString, 30, "Seccionamento destino"}},
                QStringLiteral("Posicao"));
    DisabledControls quieto1(*CDS1);
    DisabledControls quieto2(*CDS2);
    for (const TParItinerario& p : ParesItinerario(DM->Connection, FFormLinha->Linha_Id())) {
        TKyClientDataSet* lista = p.ItinerarioLinha_Id != 0 ? CDS2 : CDS1;
        lista->Append();
        lista->FieldByName("Posicao").setAsFloat(p.Posicao);
        lista->FieldByName("SeccInicial_Id").setAsInteger(p.SeccInicial_Id);
        lista->FieldByName("SeccInicial_Codigo").setAsString(p.SeccInicial_Codigo);
        lista->FieldByName("SeccInicial_Nome").setAsString(p.SeccInicial_Nome);
        lista->FieldByName("SeccFinal_Id").setAsInteger(p.SeccFinal_Id);
        lista->FieldByName("SeccFinal_Codigo").setAsString(p.SeccFinal_Codigo);
        lista->FieldByName("SeccFinal_Nome").setAsString(p.SeccFinal_Nome);
        lista->Post();
    }
    CDS1->First();
    CDS2->First();
}

void TFItinerarioLinhaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseListaDuplaCDS::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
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
    FFormLinha->setAtualizandoItinerario(true);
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
                          if (progresso.Caption() != fase || progresso.Max() != max) {
                              progresso.setCaption(fase);
                              progresso.setMax(max);
                          }
                          while (progresso.Position() < pos)
                              progresso.StepIt(true);
                          progresso.Update(true);
                      });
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
