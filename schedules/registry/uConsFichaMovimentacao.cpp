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

template <class T> Variant Valor(const std::optional<T>& v)
{
    return v ? Variant(*v) : Variant::null();
}

TKyDBGrid* Grade(QWidget* pai, const char* nome, TKyDataSource* fonte)
{
    auto* g = new TKyDBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->setReadOnly(true);
    g->setDataSource(fonte);
    g->setToolTip(SDicaLocalizar);
    return g;
}

const TKyColunasLista<TMotoristaTrechoFicha> colunasMotorista{
    {"codigoMotorista", ftString, 10, "Código", 10, &TMotoristaTrechoFicha::Codigo},
    {"NomeMotorista", ftString, 35, "Motorista", 40, &TMotoristaTrechoFicha::Motorista},
};

} // namespace fichaMovimentacaoTela

using namespace fichaMovimentacaoTela;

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
    Assistente->onFinishButtonClick = [this] {
        try {
            ImprimirFicha();
        } catch (...) {
            HandleControlException();
        }
    };

    cdsTrecho = new TKyClientDataSet(this);
    cdsTrecho->setObjectName(QStringLiteral("cdsTrecho"));
    cdsTrecho->Criar({
        {"Indice", ftInteger, 0, nullptr, 0, true},
        {"Linha", ftString, 120, "Linha", 50},
        {"Sentido", ftString, 10, "Sentido", 8},
        {"itinerario", ftString, 250, "Trecho", 38},
        {"Pessoa_id_Motorista", ftString, 250, nullptr, 0, true},
        {"Codigo", ftString, 250, nullptr, 0, true},
        {"Motorista", ftString, 1000, nullptr, 0, true},
        {"Tipo", ftString, 20, "Tipo", 6},
        {"Alternancia", ftString, 20, "Alternância", 15},
        {"ViagemItem_id_Origem", ftInteger, 0, nullptr, 0, true},
        {"ViagemItem_id_Destino", ftInteger, 0, nullptr, 0, true},
    });
    dtsTrecho = new TKyDataSource(cdsTrecho, this);
    cdsMotorista = new TKyClientDataSet(this);
    cdsMotorista->setObjectName(QStringLiteral("cdsMotorista"));
    colunasMotorista.Criar(*cdsMotorista);
    dtsMotorista = new TKyDataSource(cdsMotorista, this);

    auto* trechos = new QVBoxLayout(pagMestre);
    trechos->setContentsMargins(8, 8, 8, 8);
    grdTrecho = Grade(pagMestre, "grdTrecho", dtsTrecho);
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
    cdsTrecho->AfterScroll = [this](DataSet&) { MostrarMotoristas(); };

    cdsParadas = new TKyClientDataSet(this);
    cdsParadas->setObjectName(QStringLiteral("cdsParadas"));
    cdsParadas->Criar({
        {"id", ftInteger, 0, nullptr, 0, true},
        {"CodigoSecc", ftString, 10, "Código", 5},
        {"OrdemMotorista", ftInteger, 0, nullptr, 0, true},
        {"NomeSecc", ftString, 120, "Seccionamento", 26},
        {"MatriculaMotoristaDirigindo", ftString, 10, "Matrícula", 8},
        {"NomeMotoristaDirigindo", ftString, 120, "Motorista", 30},
        {"ChegadaLocal", ftDateTime, 0, "Chegada Local", 16},
        {"SaidaLocal", ftDateTime, 0, "Saida Local", 16},
        {"tempoParada", ftInteger, 0, "Tempo Parada", 8},
    });
    for (const char* f : {"ChegadaLocal", "SaidaLocal"})
        cdsParadas->FieldByName(f).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    dtsParadas = new TKyDataSource(cdsParadas, this);
    cdsMotoristas = new TKyClientDataSet(this);
    cdsMotoristas->setObjectName(QStringLiteral("cdsMotoristas"));
    cdsMotoristas->Criar({
        {"Ordem", ftInteger},
        {"SeccCodigoOrigem", ftString, 10},
        {"SeccOrigem", ftString, 120},
        {"SeccCodigoDestino", ftString, 10},
        {"SeccDestino", ftString, 120},
        {"Pessoa_id_Motorista", ftInteger},
        {"Codigo", ftString, 10},
        {"CodigoZVD", ftString, 10},
        {"Motorista", ftString, 120},
        {"Tipo", ftString, 20},
        {"Situacao", ftString, 20},
        {"Alternancia", ftString, 20},
        {"ViagemItem_id_Origem", ftInteger},
        {"ViagemItem_id_Destino", ftInteger},
        {"dtJornadaAnterior", ftDateTime},
        {"hrEntradaJornadaAnterior", ftDateTime},
        {"hrSaidaJornadaAnterior", ftDateTime},
        {"proximo", ftInteger},
        {"tempoDirigindo", ftInteger},
    });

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
    FTrechos = TFichaMovimentacao(DM->Connection).ConsMotoristaDupla(Id);
    DisabledControls quieto(*cdsTrecho);
    cdsTrecho->EmptyDataSet();
    for (std::size_t i = 0; i < FTrechos.size(); ++i) {
        const TTrechoFicha& t = FTrechos[i];
        cdsTrecho->Append();
        cdsTrecho->ForceValue(QStringLiteral("Indice"), Variant(int(i)));
        cdsTrecho->ForceValue(QStringLiteral("Linha"), Variant(t.Linha));
        cdsTrecho->ForceValue(QStringLiteral("Sentido"), Variant(t.Sentido));
        cdsTrecho->ForceValue(QStringLiteral("itinerario"), Variant(t.itinerario));
        cdsTrecho->ForceValue(QStringLiteral("Pessoa_id_Motorista"), Variant(t.Pessoa_id_Motorista()));
        cdsTrecho->ForceValue(QStringLiteral("Codigo"), Variant(t.Codigo()));
        cdsTrecho->ForceValue(QStringLiteral("Motorista"), Variant(t.Motorista()));
        cdsTrecho->ForceValue(QStringLiteral("Tipo"), Variant(t.Tipo));
        cdsTrecho->ForceValue(QStringLiteral("Alternancia"), Variant(t.Alternancia));
        cdsTrecho->ForceValue(QStringLiteral("ViagemItem_id_Origem"), Variant(t.ViagemItem_id_Origem));
        cdsTrecho->ForceValue(QStringLiteral("ViagemItem_id_Destino"), Variant(t.ViagemItem_id_Destino));
        cdsTrecho->Post();
    }
    cdsTrecho->First();
    MostrarMotoristas();
    return !FTrechos.empty();
}

void TFormConsFichaMovimentacao::MostrarMotoristas()
{
    // One row per driver of the stretch, as its assignments hold them (a name with a comma or a
    // driver without code keeps its pairing).
    static const std::vector<TMotoristaTrechoFicha> nenhum;
    const std::vector<TMotoristaTrechoFicha>* motoristas = &nenhum;
    const int i = cdsTrecho->IsEmpty() ? -1 : cdsTrecho->FieldByName("Indice").AsInteger();
    if (i >= 0 && i < int(FTrechos.size()))
        motoristas = &FTrechos[std::size_t(i)].Motoristas;
    colunasMotorista.Preencher(*cdsMotorista, *motoristas);
}

void TFormConsFichaMovimentacao::CarregarResultado()
{
    if (cdsTrecho->IsEmpty())
        return;
    const TTrechoFicha& trecho = FTrechos.at(std::size_t(cdsTrecho->FieldByName("Indice").AsInteger()));
    TKyWaitDlg espera;
    espera.Show(SAguarde);
    TFichaMovimentacao ficha(DM->Connection);
    const std::vector<TParadaFicha> paradas =
        ficha.ConsParadas(vViagem_id, trecho.ViagemItem_id_Origem, trecho.ViagemItem_id_Destino);
    const std::vector<TMotoristaFicha> motoristas = ficha.CarregarMotoristas(vViagem_id, trecho);
    {
        DisabledControls quieto(*cdsParadas);
        cdsParadas->EmptyDataSet();
        for (const TParadaFicha& p : paradas) {
            cdsParadas->Append();
            cdsParadas->ForceValue(QStringLiteral("id"), Variant(p.id));
            cdsParadas->ForceValue(QStringLiteral("CodigoSecc"), Variant(p.CodigoSecc));
            cdsParadas->ForceValue(QStringLiteral("OrdemMotorista"), Valor(p.OrdemMotorista));
            cdsParadas->ForceValue(QStringLiteral("NomeSecc"), Variant(p.NomeSecc));
            cdsParadas->ForceValue(QStringLiteral("MatriculaMotoristaDirigindo"),
                                   Variant(p.MatriculaMotoristaDirigindo));
            cdsParadas->ForceValue(QStringLiteral("NomeMotoristaDirigindo"), Variant(p.NomeMotoristaDirigindo));
            cdsParadas->ForceValue(QStringLiteral("ChegadaLocal"), Valor(p.ChegadaLocal));
            cdsParadas->ForceValue(QStringLiteral("SaidaLocal"), Valor(p.SaidaLocal));
            cdsParadas->ForceValue(QStringLiteral("tempoParada"), Valor(p.tempoParada));
            cdsParadas->Post();
        }
        cdsParadas->First();
    }
    DisabledControls quieto(*cdsMotoristas);
    cdsMotoristas->EmptyDataSet();
    for (const TMotoristaFicha& m : motoristas) {
        cdsMotoristas->Append();
        const auto poe = [this](const char* campo, const Variant& v) {
            cdsMotoristas->ForceValue(QLatin1String(campo), v);
        };
        poe("Ordem", Variant(m.Ordem));
        poe("SeccCodigoOrigem", Variant(m.SeccCodigoOrigem));
        poe("SeccOrigem", Variant(m.SeccOrigem));
        poe("SeccCodigoDestino", Variant(m.SeccCodigoDestino));
        poe("SeccDestino", Variant(m.SeccDestino));
        poe("Pessoa_id_Motorista", Valor(m.Pessoa_id_Motorista));
        poe("Codigo", Variant(m.Codigo));
        poe("CodigoZVD", Variant(m.CodigoZVD));
        poe("Motorista", Variant(m.Motorista));
        poe("Tipo", Variant(m.Tipo));
        poe("Situacao", Variant(m.Situacao));
        poe("Alternancia", Variant(m.Alternancia));
        poe("ViagemItem_id_Origem", Valor(m.ViagemItem_id_Origem));
        poe("ViagemItem_id_Destino", Valor(m.ViagemItem_id_Destino));
        poe("dtJornadaAnterior", Valor(m.dtJornadaAnterior));
        poe("hrEntradaJornadaAnterior", Valor(m.hrEntradaJornadaAnterior));
        poe("hrSaidaJornadaAnterior", Valor(m.hrSaidaJornadaAnterior));
        poe("proximo", Variant(m.proximo));
        poe("tempoDirigindo", Variant(m.tempoDirigindo));
        cdsMotoristas->Post();
    }
    cdsMotoristas->First();
}

void TFormConsFichaMovimentacao::ImprimirFicha()
{
    ReportTemplate modelo;
    ReportRendering pagina;
    {
        TKyWaitDlg espera;
        espera.Show(SAguarde);
        TFichaMovimentacao ficha(DM->Connection);
        const std::vector<TVeiculoFicha> veiculos = ficha.ConsVeiculo(vViagem_id);
        const TResumoViagemFicha resumo = ficha.ConsResumoViagem(vViagem_id);
        const QString nome = QString::fromLatin1(SModelo);
        const QString arquivo = ReportTemplatePath(nome);
        if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
            espera.Close();
            InfoMsgFmt(QStringLiteral("Arquivo de impressão \"%s\" não encontrado!"), {Variant(nome)});
            return;
        }
        QString erro;
        if (!modelo.load(arquivo, erro))
            RaiseError(erro);
        std::vector<TParadaFicha> paradas;
        {
            DisabledControls quieto(*cdsParadas, DisabledControls::RestoreCursor);
            for (cdsParadas->First(); !cdsParadas->Eof(); cdsParadas->Next()) {
                TParadaFicha p;
                p.NomeSecc = cdsParadas->FieldByName("NomeSecc").AsString();
                if (!cdsParadas->FieldByName("SaidaLocal").IsNull())
                    p.SaidaLocal = cdsParadas->FieldByName("SaidaLocal").AsDateTime();
                paradas.push_back(std::move(p));
            }
        }
        const QHash<QString, QString> textos =
            TextosFicha(resumo, veiculos, paradas, GetSession().GetAsString("Funcionario_CodigoZVD"),
                        GetSession().GetAsString("Funcionario_Nome"));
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
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && Assistente->activePage() != pagResultado)
        CarregarResultado();
}

bool AbrirFichaMovimentacao(int Viagem_Id)
{
    std::unique_ptr<TFormConsFichaMovimentacao> ficha(CreateForm<TFormConsFichaMovimentacao>());
    if (!ficha->carregar(Viagem_Id))
        return false;
    ficha->ShowModal();
    return true;
}
