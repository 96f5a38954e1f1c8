#include "uRelPassagemWEB.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyGridExport.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uServicos.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QStyle>

using namespace parametrosGestao;

namespace {

const QString SAgenciaNaoCadastrada = QStringLiteral("Agência não cadastrada ou indisponível: %s");

// A state list: Id (hidden), Sigla (required, typed in upper case and resolved by its
// abbreviation), Nome, in name order.
void PrepararListaUF(TKyClientDataSet& Lista)
{
    Lista.Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Sigla", ftString, 2, "Sigla", 6},
                 {"Nome", ftString, 50, "Nome", 40, coSomenteLeitura},
                 {"Pais", ftString, 50, nullptr, 0, coOculto | coSomenteLeitura}});
    Lista.FieldByName("Sigla").setRequired(true);
    Lista.setIndexFieldNames(QStringLiteral("Nome"));
    Lista.FieldByName("Sigla").OnSetText = [](Field& f, const QString& t) {
        GetEvento().UFSetText(*f.dataSet(), QStringLiteral("Id"), QStringLiteral("Sigla"), QStringLiteral("Nome"),
                              QStringLiteral("Pais"), t.toUpper());
    };
}

} // namespace

TFRelPassagemWEB::TFRelPassagemWEB(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelPassagemWEB"));
    setWindowTitle(QStringLiteral("Relatório de passagens de internet"));
    resize(900, 560);
    Principal = new TPrincipalRelPassagem(this, -1);
    MontarControles(pagMestre, {{.Kind = ckRadioGroup,
                                 .Name = "rgbTipoFiltro",
                                 .Items = {"Filtrar como agência emitente", "Filtrar como agência de embarque"},
                                 .Default = 0,
                                 .Into = &rgbTipoFiltro}});
    montarAgencias();
    montarEstados();
    montarPassagens();
}

TFRelPassagemWEB::~TFRelPassagemWEB() = default;

void TFRelPassagemWEB::montarAgencias()
{
    dtsAgenciaEmitente = FontePagina(this, "AgenciaEmitente", cdsAgenciaEmitente);
    // clang-format off
    pagAgenciaEmitente = MontarPagina(this, {.Name = "pagAgenciaEmitente", .Title = "Agências",
        .Subtitle = "Informe as agências e clique em Avançar.", .Source = dtsAgenciaEmitente,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navAgenciaEmitente", .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
             .Into = &navAgenciaEmitente},
            {.Kind = ckGrid, .Name = "grdAgenciaEmitente", .Into = &grdAgenciaEmitente},
        }});
    // clang-format on
    TKywwNavButton* nova = BotaoNavegador(
        navAgenciaEmitente, {.Name = "navAgenciaEmitenteNovo", .Caption = "Nova", .Icon = QStyle::SP_FileIcon});
    nova->OnClick = [this](QObject*) {
        TSeccionamento s;
        if (!GetBusca().Seccionamento(s, FiltroBuscaAgencias(), QStringLiteral("Localizar agência"), false))
            return;
        TKyClientDataSet& l = *cdsAgenciaEmitente;
        l.CheckBrowseMode();
        l.Append();
        l.ForceValue(QStringLiteral("Id"), s.Id);
        l.ForceValue(QStringLiteral("Codigo"), s.Codigo);
        l.ForceValue(QStringLiteral("Nome"), s.Nome.left(l.FieldByName("Nome").Size()));
        l.ForceValue(QStringLiteral("Localidade"), s.Localidade_Nome.left(l.FieldByName("Localidade").Size()));
        l.ForceValue(QStringLiteral("UF"), s.UF.left(l.FieldByName("UF").Size()));
        l.ForceValue(QStringLiteral("Pais"), s.Pais.left(l.FieldByName("Pais").Size()));
        l.Post();
    };
    TKywwNavButton* uf = BotaoNavegador(navAgenciaEmitente,
                                        {.Name = "navAgenciaEmitenteUF", .Caption = "UF", .Icon = QStyle::SP_DirIcon});
    uf->OnClick = [this](QObject*) {
        TUF u;
        if (!GetBusca().UF(u))
            return;
        cdsAgenciaEmitente->CheckBrowseMode();
        AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura,
                          TFiltroSeccionamentos::DaUF(u.Id).DosTipos(TiposAgencia()));
    };
    TKywwNavButton* grupo = BotaoNavegador(
        navAgenciaEmitente, {.Name = "navAgenciaEmitenteGrupo", .Caption = "Grupo", .Icon = QStyle::SP_DirOpenIcon});
    grupo->OnClick = [this](QObject*) {
        cdsAgenciaEmitente->CheckBrowseMode();
        switch (DM->Verificar_TipoGrupoSeccionamento()) {
        case 0: {
            TCEEM ceem;
            const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
            if (!polos.isEmpty())
                AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos));
            break;
        }
        case 1: {
            TGrupoSeccionamento g;
            if (GetBusca().GrupoSeccionamento(g))
                AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura,
                                  TFiltroSeccionamentos::DoGrupo(g.Id).DosTipos(TiposAgencia()));
            break;
        }
        default: break;
        }
    };
    TKywwNavButton* limpar = BotaoNavegador(
        navAgenciaEmitente, {.Name = "navAgenciaEmitenteLimpar", .Caption = "Limpar", .Icon = QStyle::SP_TrashIcon});
    limpar->OnClick = [this](QObject*) {
        if (ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
            cdsAgenciaEmitente->EmptyDataSet();
    };
    grdAgenciaEmitente->setExOptions(grdAgenciaEmitente->ExOptions() << dgAllowInsert << dgAllowDelete);
}

void TFRelPassagemWEB::montarEstados()
{
    pagUF = MontarPagina(this, {.Name = "pagUF",
                                .Title = "Estados",
                                .Subtitle = "Informe as unidades federativas de embarque e desembarque e clique em "
                                            "Avançar."});
    for (auto [nome, titulo, lista, grade] :
         {std::tuple{"UFEmbarque", "Estados de embarque", &cdsUFEmbarque, &grdUFEmbarque},
          std::tuple{"UFDesembarque", "Estados de desembarque", &cdsUFDesembarque, &grdUFDesembarque}}) {
        TKyDataSource* fonte = FontePagina(this, nome, *lista);
        TKywwDBNavigator* nav = nullptr;
        const QByteArray nNav = QByteArray("nav") + nome;
        const QByteArray nGrade = QByteArray("grd") + nome;
        const QByteArray nGrupo = QByteArray("grp") + nome;
        MontarControles(pagUF,
                        {{.Kind = ckGroup,
                          .Name = nGrupo.constData(),
                          .Caption = titulo,
                          .Rows = {{.Kind = ckNavigator,
                                    .Name = nNav.constData(),
                                    .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
                                    .Into = &nav},
                                   {.Kind = ckGrid, .Name = nGrade.constData(), .Into = grade}}}},
                        fonte);
        TKyClientDataSet* ds = *lista;
        TKywwNavButton* novo = BotaoNavegador(
            nav,
            {.Name = (QByteArray("nav") + nome + "Novo").constData(), .Caption = "Novo", .Icon = QStyle::SP_FileIcon});
        novo->OnClick = [ds](QObject*) {
            TUF u;
            if (!GetBusca().UF(u))
                return;
            ds->CheckBrowseMode();
            if (ds->Locate(QStringLiteral("Id"), Variant(u.Id)))
                return;
            ds->Append();
            ds->ForceValue(QStringLiteral("Id"), u.Id);
            ds->ForceValue(QStringLiteral("Sigla"), u.Sigla);
            ds->ForceValue(QStringLiteral("Nome"), u.Nome);
            ds->ForceValue(QStringLiteral("Pais"), u.Pais);
            ds->Post();
        };
        (*grade)->setCharCase(ecUpperCase);
        (*grade)->setExOptions((*grade)->ExOptions() << dgAllowInsert << dgAllowDelete);
    }
}

void TFRelPassagemWEB::montarPassagens()
{
    using K = TKyJvWizardButtonKind;
    dtsPassagem = FontePagina(this, "Passagem", cdsPassagem, false);
    TKywwDBNavigator* nav = nullptr;
    // clang-format off
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagens",
        .Subtitle = "Passagens conforme os critérios informados.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsPassagem,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &nav},
            {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem},
        }});
    // clang-format on
    navPassagemDetalhes = BotaoNavegador(nav, {.Name = "navPassagemDetalhes",
                                               .Caption = "Detalhes da passagem",
                                               .Icon = QStyle::SP_FileDialogContentsView,
                                               .OnClick = [this] { navPassagemDetalhesClick(); }});
    grdPassagem->setReadOnly(true);
    KyCarregarTextosGrade(*grdPassagem);
    grdPassagemRodape = new TKyDBGridFooter(grdPassagem, grdPassagem->parentWidget());
    grdPassagem->parentWidget()->layout()->addWidget(grdPassagemRodape);
    grdPassagemRodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    for (const char* c : {"Tarifa", "Seguro", "Pedagio", "Balsa", "TaxaEmb", "IntermediacaoValor", "TaxaServicoValor",
                          "Descontos", "TotalPago", "AcrescimoPago"})
        grdPassagemRodape->SetSum(QLatin1String(c), QStringLiteral("#,##0.00"));
    grdPassagemGrupos = KyAgrupamentoGrade(*grdPassagem);
    grdPassagemGrupos->Grupos().SetSoma(QStringLiteral("TotalPago"), QStringLiteral("Total pago: #,##0.00"));
    popPassagem = grdPassagem->PrepareContextMenu();
    popPassagem->setObjectName(QStringLiteral("popPassagem"));
    popPassagem->addSeparator();
    mniExportar = popPassagem->addAction(QStringLiteral("Exportar"));
    mniExportar->setObjectName(QStringLiteral("mniExportar"));
    KyConnect(mniExportar, &QAction::triggered, this, [this] { Exportar(); });
}

void TFRelPassagemWEB::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagAgenciaEmitente, {cdsAgenciaEmitente}, {paPost});
    FPageLinks->Add(pagUF, {cdsUFEmbarque, cdsUFDesembarque}, {paPost});
    PrepararListaAgencias(*cdsAgenciaEmitente, false);
    cdsAgenciaEmitente->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    cdsAgenciaEmitente->FieldByName("Codigo").OnSetText = [this](Field&, const QString& texto) {
        AgenciaPorCodigo(*cdsAgenciaEmitente, DM->ConnectionLeitura, texto, TiposAgencia());
    };
    PrepararListaUF(*cdsUFEmbarque);
    PrepararListaUF(*cdsUFDesembarque);
    Principal->Iniciar();
    // The ticket detail follows the main menu's item (its right).
    navPassagemDetalhes->setVisible(ItemPrincipalVisivel("mniConsDetalhePassagem"));
    navPassagemDetalhes->setEnabled(ItemPrincipalPermitido("mniConsDetalhePassagem"));
}

TParametrosRelPassagem TFRelPassagemWEB::Parametros() const
{
    TParametrosRelPassagem p = Principal->Parametros();
    p.FiltrarEmbarque = rgbTipoFiltro->ItemIndex() == 1;
    p.Agencias = IdsAgencias(*cdsAgenciaEmitente);
    p.UFEmbarque = IdsAgencias(*cdsUFEmbarque);
    p.UFDesembarque = IdsAgencias(*cdsUFDesembarque);
    return p;
}

void TFRelPassagemWEB::ValidarPagina(WizardPage* Pagina)
{
    if (Pagina == pagMestre) {
        Principal->Validar();
    } else if (Pagina == pagAgenciaEmitente) {
        cdsAgenciaEmitente->CheckBrowseMode();
    } else if (Pagina == pagUF) {
        cdsUFEmbarque->CheckBrowseMode();
        cdsUFDesembarque->CheckBrowseMode();
    }
}

void TFRelPassagemWEB::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    if (Assistente->indexOf(ToPage) > Assistente->indexOf(de))
        ValidarPagina(de);
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagPassagem && de != pagPassagem)
        CarregarPassagens();
}

void TFRelPassagemWEB::CarregarPassagens()
{
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) {
            {
                const TDBGridsOff desligada({{grdPassagem, dtsPassagem}});
                // The web sales' own agency is a setting of the operator's.
                const QString web = GetParametro().AsString(QString::fromLatin1(ParametroAgenciaWEB)).trimmed();
                CarregarPassagensWEB(DM->ConnectionLeitura, Parametros(), web, *cdsPassagem);
            }
            grdPassagemRodape->Recalculate();
        });
}

void TFRelPassagemWEB::navPassagemDetalhesClick()
{
    if (!cdsPassagem->Active() || cdsPassagem->IsEmpty())
        return;
    const DataSet& d = *cdsPassagem;
    AbrirDetalhePassagemDaLinha(d);
}

void TFRelPassagemWEB::Exportar()
{
    TKyExportOptions opcoes;
    opcoes.Filter = QStringLiteral(
        "Excel (*.xls) |*.xls|XML (*.xml) |*.xml|Arquivo Texto (*.txt) |*.txt|Página Web (*.html)|*.html");
    opcoes.DefaultExt = QStringLiteral("xls");
    opcoes.Aguardar = true;
    KyExportarGrade(*grdPassagem, opcoes);
}

TFRelPassagemWEB* ExibirRelPassagemWEB()
{
    return ShowForm<TFRelPassagemWEB>(nullptr);
}
