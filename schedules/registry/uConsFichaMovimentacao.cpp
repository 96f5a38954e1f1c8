/*
 * Drives a wizard that goes from a trip's stretches to the stops of one of them and to the printed
 * sheet. carregar fills FTrechos and the stretch grid, each move in that grid refills the driver
 * list, and entering the result page queries stops and crew. ImprimirFicha reuses the datasets
 * filled on that page, so CarregarResultado must have run for the selected stretch before it. The
 * column lists at the top define the fields of each dataset and where their values come from.
 */
#include "uConsFichaMovimentacao.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyControls.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "ReportTemplate.h"

#include <QFileInfo>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fichaMovimentacaoTela {

const QString SAguarde = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
const QString SDicaLocalizar = QStringLiteral("Pressione SHIFT+F3 para localizar");

// Common setup of the screen's three grids. The parent widget owns the grid and deletes it, so
// callers keep a plain pointer.
TKyDBGrid* Grade(QWidget* pai, const char* nome, TKyDataSource* fonte)
{
    auto* g = new TKyDBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->setReadOnly(true);
    g->setDataSource(fonte);
    g->setToolTip(SDicaLocalizar);
    return g;
}

// Indice holds the row's position in FTrechos, taken from the order in which Preencher goes
// through the vector. MostrarMotoristas and CarregarResultado use it to get back from the grid row
// to the full structure, so it must stay zero-based and the vector must not be reordered after
// filling.
const TKyColunasLista<TTrechoFicha> colunasTrecho{
    {"Indice", ftInteger, 0, nullptr, 0, [](const TTrechoFicha&, int Ordem) { return Ordem; }, coOculto},
    {"Linha", ftString, 120, "Linha", 50, &TTrechoFicha::Linha},
    {"Sentido", ftString, 10, "Sentido", 8, &TTrechoFicha::Sentido},
    {"itinerario", ftString, 250, "Trecho", 38, &TTrechoFicha::itinerario},
    {"Pessoa_id_Motorista", ftString, 250, nullptr, 0, &TTrechoFicha::Pessoa_id_Motorista, coOculto},
    {"Codigo", ftString, 250, nullptr, 0, &TTrechoFicha::Codigo, coOculto},
    {"Motorista", ftString, 1000, nullptr, 0, &TTrechoFicha::Motorista, coOculto},
    {"Tipo", ftString, 20, "Tipo", 6, &TTrechoFicha::Tipo},
    {"Alternancia", ftString, 20, "Alternância", 15, &TTrechoFicha::Alternancia},
    {"ViagemItem_id_Origem", ftInteger, 0, nullptr, 0, &TTrechoFicha::ViagemItem_id_Origem, coOculto},
    {"ViagemItem_id_Destino", ftInteger, 0, nullptr, 0, &TTrechoFicha::ViagemItem_id_Destino, coOculto},
};
// NomeSecc and SaidaLocal are also read back by name in ImprimirFicha, and the whole dataset goes
// to the report, so a renamed field has to be followed there. In the time formats nn stands for
// minutes, as mm is already the month.
const TKyColunasLista<TParadaFicha> colunasParadas{
    {"id", ftInteger, 0, nullptr, 0, &TParadaFicha::id, coOculto},
    {"CodigoSecc", ftString, 10, "Código", 5, &TParadaFicha::CodigoSecc},
    {"OrdemMotorista", ftInteger, 0, nullptr, 0, &TParadaFicha::OrdemMotorista, coOculto},
    {"NomeSecc", ftString, 120, "Seccionamento", 26, &TParadaFicha::NomeSecc},
    {"MatriculaMotoristaDirigindo", ftString, 10, "Matrícula", 8, &TParadaFicha::MatriculaMotoristaDirigindo},
    {"NomeMotoristaDirigindo", ftString, 120, "Motorista", 30, &TParadaFicha::NomeMotoristaDirigindo},
    {"ChegadaLocal", ftDateTime, 0, "Chegada Local", 16, &TParadaFicha::ChegadaLocal, {}, "dd/mm/yyyy hh:nn"},
    {"SaidaLocal", ftDateTime, 0, "Saida Local", 16, &TParadaFicha::SaidaLocal, {}, "dd/mm/yyyy hh:nn"},
    {"tempoParada", ftInteger, 0, "Tempo Parada", 8, &TParadaFicha::tempoParada},
};
// These columns have no captions or widths because no grid shows them: the dataset exists for the
// report, where it is handed over as "Motoristas".
const TKyColunasLista<TMotoristaFicha> colunasMotoristas{
    {"Ordem", ftInteger, 0, nullptr, 0, &TMotoristaFicha::Ordem},
    {"SeccCodigoOrigem", ftString, 10, nullptr, 0, &TMotoristaFicha::SeccCodigoOrigem},
    {"SeccOrigem", ftString, 120, nullptr, 0, &TMotoristaFicha::SeccOrigem},
    {"SeccCodigoDestino", ftString, 10, nullptr, 0, &TMotoristaFicha::SeccCodigoDestino},
    {"SeccDestino", ftString, 120, nullptr, 0, &TMotoristaFicha::SeccDestino},
    {"Pessoa_id_Motorista", ftInteger, 0, nullptr, 0, &TMotoristaFicha::Pessoa_id_Motorista},
    {"Codigo", ftString, 10, nullptr, 0, &TMotoristaFicha::Codigo},
    {"CodigoZVD", ftString, 10, nullptr, 0, &TMotoristaFicha::CodigoZVD},
    {"Motorista", ftString, 120, nullptr, 0, &TMotoristaFicha::Motorista},
    {"Tipo", ftString, 20, nullptr, 0, &TMotoristaFicha::Tipo},
    {"Situacao", ftString, 20, nullptr, 0, &TMotoristaFicha::Situacao},
    {"Alternancia", ftString, 20, nullptr, 0, &TMotoristaFicha::Alternancia},
    {"ViagemItem_id_Origem", ftInteger, 0, nullptr, 0, &TMotoristaFicha::ViagemItem_id_Origem},
    {"ViagemItem_id_Destino", ftInteger, 0, nullptr, 0, &TMotoristaFicha::ViagemItem_id_Destino},
    {"dtJornadaAnterior", ftDateTime, 0, nullptr, 0, &TMotoristaFicha::dtJornadaAnterior},
    {"hrEntradaJornadaAnterior", ftDateTime, 0, nullptr, 0, &TMotoristaFicha::hrEntradaJornadaAnterior},
    {"hrSaidaJornadaAnterior", ftDateTime, 0, nullptr, 0, &TMotoristaFicha::hrSaidaJornadaAnterior},
    {"proximo", ftInteger, 0, nullptr, 0, &TMotoristaFicha::proximo},
    {"tempoDirigindo", ftInteger, 0, nullptr, 0, &TMotoristaFicha::tempoDirigindo},
};
// Feeds the driver tab under the stretches, with the drivers of one stretch; the similarly named
// colunasMotoristas belongs to the report. The field names differ from the members they are read
// from.
const TKyColunasLista<TMotoristaTrechoFicha> colunasMotorista{
    {"codigoMotorista", ftString, 10, "Código", 10, &TMotoristaTrechoFicha::Codigo},
    {"NomeMotorista", ftString, 35, "Motorista", 40, &TMotoristaTrechoFicha::Motorista},
};

} // namespace fichaMovimentacaoTela

using namespace fichaMovimentacaoTela;

// Only builds the screen; the datasets get their columns here but no rows until carregar runs.
// Datasets and data sources are children of the form and are deleted with it.
TFormConsFichaMovimentacao::TFormConsFichaMovimentacao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FormConsFichaMovimentacao"));
    setWindowTitle(QStringLiteral("Ficha de Movimentação"));
    resize(760, 520);
    pagMestre->setTitle(QStringLiteral("Trechos"));
    pagMestre->setSubtitle(
        QStringLiteral("Selecione um trecho da viagem, o relatório será gerado de acordo com o trecho selecionado."));
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    // Qt does not support exceptions leaving an event handler, so errors from printing, including
    // those raised for an unreadable template, end here and are reported.
    Assistente->onFinishButtonClick = [this] {
        try {
            ImprimirFicha();
        } catch (...) {
            HandleControlException();
        }
    };

    cdsTrecho = new TKyClientDataSet(this);
    cdsTrecho->setObjectName(QStringLiteral("cdsTrecho"));
    colunasTrecho.Criar(*cdsTrecho);
    dtsTrecho = new TKyDataSource(cdsTrecho, this);
    cdsMotorista = new TKyClientDataSet(this);
    cdsMotorista->setObjectName(QStringLiteral("cdsMotorista"));
    colunasMotorista.Criar(*cdsMotorista);
    dtsMotorista = new TKyDataSource(cdsMotorista, this);

    auto* trechos = new QVBoxLayout(pagMestre);
    trechos->setContentsMargins(8, 8, 8, 8);
    grdTrecho = Grade(pagMestre, "grdTrecho", dtsTrecho);
    // The stretch factors 3 here and 2 for the tabs below divide the height: of 500 free pixels,
    // about 300 go to the stretches and 200 to the drivers.
    trechos->addWidget(grdTrecho, 3);
    pgcMotoristas = new QTabWidget(pagMestre);
    pgcMotoristas->setObjectName(QStringLiteral("pgcMotoristas"));
    auto* aba = new QWidget(pgcMotoristas);
    aba->setObjectName(QStringLiteral("tabMotoristas"));
    auto* abaLayout = new QVBoxLayout(aba);
    abaLayout->setContentsMargins(0, 0, 0, 0);
    grdMotorista = Grade(aba, "grdMotorista", dtsMotorista);
    abaLayout->addWidget(grdMotorista);
    pgcMotoristas->addTab(aba, QStringLiteral("Motoristas"));
    trechos->addWidget(pgcMotoristas, 2);
    // Hooked only after cdsMotorista has its columns, since the handler refills that dataset.
    cdsTrecho->AfterScroll = [this](DataSet&) { MostrarMotoristas(); };

    cdsParadas = new TKyClientDataSet(this);
    cdsParadas->setObjectName(QStringLiteral("cdsParadas"));
    colunasParadas.Criar(*cdsParadas);
    dtsParadas = new TKyDataSource(cdsParadas, this);
    cdsMotoristas = new TKyClientDataSet(this);
    cdsMotoristas->setObjectName(QStringLiteral("cdsMotoristas"));
    colunasMotoristas.Criar(*cdsMotoristas);

    pagResultado = new WizardPage(Assistente);
    pagResultado->setObjectName(QStringLiteral("pagResultado"));
    pagResultado->setTitle(QStringLiteral("Resultado"));
    pagResultado->setSubtitle(QStringLiteral("Dados da ficha de movimentação do motorista."));
    auto* resultado = new QVBoxLayout(pagResultado);
    resultado->setContentsMargins(8, 8, 8, 8);
    grdResultado = Grade(pagResultado, "grdResultado", dtsParadas);
    resultado->addWidget(grdResultado);
    setActiveControl(grdTrecho);
}

bool TFormConsFichaMovimentacao::carregar(int Id)
{
    vViagem_id = Id;
    TKyWaitDlg espera;
    espera.Show(SAguarde);
    // FTrechos has to be replaced before the dataset is filled: a scroll during the filling runs
    // MostrarMotoristas, which would otherwise look up new rows in the old vector.
    FTrechos = TFichaMovimentacao(DM->Connection).ConsMotoristaDupla(Id);
    colunasTrecho.Preencher(*cdsTrecho, FTrechos);
    // Called directly so that the driver list is right whether or not the filling caused a scroll.
    // For a trip without stretches this empties it.
    MostrarMotoristas();
    return !FTrechos.empty();
}

void TFormConsFichaMovimentacao::MostrarMotoristas()
{
    // One row per driver of the stretch, as its assignments hold them (a name with a comma or a
    // driver without code keeps its pairing).
    static const std::vector<TMotoristaTrechoFicha> nenhum;
    // Points at the chosen list instead of copying it; the static empty vector gives a valid
    // target when there is no row, so the list is cleared and does not keep the last drivers.
    const std::vector<TMotoristaTrechoFicha>* motoristas = &nenhum;
    // With no rows the index is -1 and fails the range test below. With three stretches, 0 to 2
    // are accepted and anything else shows no drivers.
    const int i = cdsTrecho->IsEmpty() ? -1 : cdsTrecho->FieldByName("Indice").AsInteger();
    if (i >= 0 && i < int(FTrechos.size()))
        motoristas = &FTrechos[std::size_t(i)].Motoristas;
    colunasMotorista.Preencher(*cdsMotorista, *motoristas);
}

void TFormConsFichaMovimentacao::CarregarResultado()
{
    // Without a selected stretch the result datasets are left as they are.
    if (cdsTrecho->IsEmpty())
        return;
    // A reference into FTrechos, valid because nothing here changes the vector. An index out of
    // range throws instead of reading past the end.
    const TTrechoFicha& trecho = FTrechos.at(std::size_t(cdsTrecho->FieldByName("Indice").AsInteger()));
    TKyWaitDlg espera;
    espera.Show(SAguarde);
    TFichaMovimentacao ficha(DM->Connection);
    // Both queries finish before either dataset is refilled, so if one fails, the stops of one
    // stretch are not left beside the crew of another.
    const std::vector<TParadaFicha> paradas =
        ficha.ConsParadas(vViagem_id, trecho.ViagemItem_id_Origem, trecho.ViagemItem_id_Destino);
    const std::vector<TMotoristaFicha> motoristas = ficha.CarregarMotoristas(vViagem_id, trecho);
    colunasParadas.Preencher(*cdsParadas, paradas);
    colunasMotoristas.Preencher(*cdsMotoristas, motoristas);
}

// Vehicles and trip summary are queried anew for vViagem_id, while stops and crew are taken from
// the datasets of the result page. The texts and datasets must all be set on the template before
// render.
void TFormConsFichaMovimentacao::ImprimirFicha()
{
    ReportTemplate modelo;
    ReportRendering pagina;
    {
        // The inner block ends the wait dialog before the preview opens; pagina is declared
        // outside it because the preview still needs the rendering.
        TKyWaitDlg espera;
        espera.Show(SAguarde);
        TFichaMovimentacao ficha(DM->Connection);
        const std::vector<TVeiculoFicha> veiculos = ficha.ConsVeiculo(vViagem_id);
        const TResumoViagemFicha resumo = ficha.ConsResumoViagem(vViagem_id);
        const QString nome = QString::fromLatin1(SModelo);
        const QString arquivo = ReportTemplatePath(nome);
        if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
            // Closed by hand because the message appears while the wait dialog is still in scope.
            // A template that is not found ends in this notice and a return, whereas one that
            // fails to load raises an error.
            espera.Close();
            InfoMsgFmt(QStringLiteral("Arquivo de impressão \"%s\" não encontrado!"), {Variant(nome)});
            return;
        }
        QString erro;
        if (!modelo.load(arquivo, erro))
            RaiseError(erro);
        std::vector<TParadaFicha> paradas;
        {
            // The walk uses the same dataset as the result grid, so its controls are held still
            // and the user's row is restored when the block ends.
            DisabledControls quieto(*cdsParadas, DisabledControls::RestoreCursor);
            for (cdsParadas->First(); !cdsParadas->Eof(); cdsParadas->Next()) {
                TParadaFicha p;
                p.NomeSecc = cdsParadas->FieldByName("NomeSecc").AsString();
                // A stop without a departure time keeps the member's default instead of a
                // converted null. Only the name and the departure are copied, so TextosFicha must
                // not count on other members of these stops.
                if (!cdsParadas->FieldByName("SaidaLocal").IsNull())
                    p.SaidaLocal = cdsParadas->FieldByName("SaidaLocal").AsDateTime();
                paradas.push_back(std::move(p));
            }
        }
        const QHash<QString, QString> textos =
            TextosFicha(resumo, veiculos, paradas, GetSession().GetAsString("Funcionario_CodigoZVD"),
                        GetSession().GetAsString("Funcionario_Nome"));
        // Each key is the name of a memo in the template. A QHash has no fixed order, so no text
        // may depend on another being set first.
        for (auto t = textos.constBegin(); t != textos.constEnd(); ++t)
            modelo.setMemoText(t.key(), t.value());
        modelo.setDataSet(QStringLiteral("Paradas"), cdsParadas);
        modelo.setDataSet(QStringLiteral("Motoristas"), cdsMotoristas);
        pagina = modelo.render();
    }
    ShowReportPreview(pagina, windowTitle(), this);
}

void TFormConsFichaMovimentacao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base call comes first because ToPage is a reference it can change; the test must see the
    // page finally chosen.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Loads on each entry from another page, so going back and picking a different stretch brings
    // that stretch's stops.
    if (ToPage == pagResultado && Assistente->activePage() != pagResultado)
        CarregarResultado();
}

bool AbrirFichaMovimentacao(int Viagem_Id)
{
    // The form is also freed if loading or showing it throws. ShowModal has to block until the
    // screen closes, since the form is deleted on return.
    std::unique_ptr<TFormConsFichaMovimentacao> ficha(CreateForm<TFormConsFichaMovimentacao>());
    if (!ficha->carregar(Viagem_Id))
        return false;
    ficha->ShowModal();
    return true;
}
