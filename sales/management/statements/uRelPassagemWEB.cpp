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
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uDetalhePassagem.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uRedeFormularios.h"
#include "uServicos.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

using namespace parametrosGestao;

namespace {

const QString SAgenciaNaoCadastrada = QStringLiteral("Agência não cadastrada ou indisponível: %s");

QString FiltroTiposAgencia()
{
    QStringList tipos;
    for (const QString& t : TiposAgencia())
        tipos << QLatin1Char('\'') + t + QLatin1Char('\'');
    return QStringLiteral("Seccionamento.Tipo IN (%1)").arg(tipos.join(QStringLiteral(", ")));
}

// A state list: Id (hidden), Sigla (required, typed in upper case and resolved by its
// abbreviation), Nome, in name order.
void PrepararListaUF(TKyClientDataSet& Lista)
{
    Lista.Criar({{"Id", ftInteger, 0, nullptr, 0, true},
                 {"Sigla", ftString, 2, "Sigla", 6},
                 {"Nome", ftString, 50, "Nome", 40, false, true},
                 {"Pais", ftString, 50, nullptr, 0, true, true}});
    Lista.FieldByName("Sigla").setRequired(true);
    Lista.setIndexFieldNames(QStringLiteral("Nome"));
    Lista.FieldByName("Sigla").OnSetText = [](Field& f, const QString& t) {
        GetEvento().UFSetText(*f.dataSet(), QStringLiteral("Id"), QStringLiteral("Sigla"), QStringLiteral("Nome"),
                              QStringLiteral("Pais"), t.toUpper());
    };
}

QList<int> Ids(TKyClientDataSet& Lista)
{
    QList<int> r;
    if (!Lista.Active())
        return r;
    const Field& id = Lista.FieldByName("Id");
    for (int i = 0, n = Lista.RecordCount(); i < n; ++i) {
        const Variant v = Lista.ViewValue(i, id);
        if (!v.isNullOrUnassigned())
            r << v.toInt();
    }
    return r;
}

} // namespace

TFRelPassagemWEB::TFRelPassagemWEB(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelPassagemWEB"));
    setWindowTitle(QStringLiteral("Relatório de passagens de internet"));
    resize(900, 560);
    montarPrincipal();
    montarAgencias();
    montarEstados();
    montarPassagens();
}

TFRelPassagemWEB::~TFRelPassagemWEB() = default;

void TFRelPassagemWEB::montarPrincipal()
{
    const auto codigo = [](const char* nome, const char* rotulo, int largura, TKyComboEdit** into, int strZero = 0,
                           TKyDataType tipo = dtString) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = largura,
                            .CharCase = ecUpperCase,
                            .StrZero = strZero,
                            .DataType = tipo,
                            .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Informe os parâmetros principais para o relatório e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao,
                                .Horario = {.Name = "edtHorario_HoraSaida", .Caption = "Horário",
                                            .Into = &edtHorario_HoraSaida},
                                .Sentido = &cbxHorario_Sentido}),
            {{.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido do horário", .Width = 10,
              .Beside = true, .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Into = &cbxHorario_Sentido},
             {.Kind = ckComboBox, .Name = "cbxViagem_Sentido", .Caption = "Sentido da viagem", .Width = 10,
              .Beside = true, .Items = {"", "Norte", "Sul"}, .Style = csDropDownList, .Into = &cbxViagem_Sentido},
             {.Kind = ckComboBox, .Name = "cbxLinha_Tipo", .Caption = "Tipo da linha", .Width = 10, .Beside = true,
              .Items = {"", "Estadual", "Federal"}, .Style = csDropDownList, .Into = &cbxLinha_Tipo}},
            LinhasCodigoNome(codigo("edtEmpresa_Codigo", "Empresa", 8, &edtEmpresa_Codigo, 5), "edtEmpresa_Nome",
                             &edtEmpresa_Nome),
            LinhasCodigoNome(codigo("edtTipoVeiculo_Id", "Tipo de veículo", 8, &edtTipoVeiculo_Id, 0, dtInteger),
                             "edtTipoVeiculo_Descricao", &edtTipoVeiculo_Descricao),
            LinhasCodigoNome(codigo("edtPoderConcedente_Id", "Poder concedente", 8, &edtPoderConcedente_Id, 0,
                                    dtInteger),
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            {{.Kind = ckGroup, .Name = "grpPeriodoVenda", .Caption = "  Período de venda  ", .Rows = LinhasPeriodo(
                 {.Name = "edtDataVendaInicial", .Into = &edtDataVendaInicial},
                 {.Name = "edtDataVendaFinal", .Into = &edtDataVendaFinal})},
             {.Kind = ckGroup, .Name = "grpPeriodoViagem", .Caption = "  Período de viagem  ", .Beside = true,
              .Rows = LinhasPeriodo({.Name = "edtDataViagemInicial", .Into = &edtDataViagemInicial},
                                    {.Name = "edtDataViagemFinal", .Into = &edtDataViagemFinal})},
             {.Kind = ckRadioGroup, .Name = "rgbTipoFiltro",
              .Items = {"Filtrar como agência emitente", "Filtrar como agência de embarque"}, .Default = 0,
              .Into = &rgbTipoFiltro}},
        })});
    // clang-format on
    LigarEmpresa(edtEmpresa_Codigo, edtEmpresa_Nome);
    // A line chosen or validated decides the company and the granting authority.
    const auto linhaEscolhida = [this](const TNotifyEvent& passo) {
        return [this, passo](QObject* s) {
            if (passo)
                passo(s);
            if (edtLinha_Codigo->Text().trimmed().isEmpty())
                return;
            for (TKyEdit* e : {static_cast<TKyEdit*>(edtEmpresa_Codigo), edtEmpresa_Nome,
                               static_cast<TKyEdit*>(edtPoderConcedente_Id), edtPoderConcedente_Descricao})
                e->setText(QString());
        };
    };
    edtLinha_Codigo->OnValidate = linhaEscolhida(edtLinha_Codigo->OnValidate);
    edtLinha_Codigo->OnButtonClick = linhaEscolhida(edtLinha_Codigo->OnButtonClick);
    edtHorario_HoraSaida->OnButtonClick = linhaEscolhida(edtHorario_HoraSaida->OnButtonClick);
    KyConnect(edtLinha_Codigo, &TKyEdit::changed, this, [this] { linhaAlterada(); });
    const TNotifyEvent validarHora = edtHorario_HoraSaida->OnValidate;
    edtHorario_HoraSaida->OnValidate = [this, validarHora](QObject* s) {
        if (validarHora)
            validarHora(s);
        if (edtHorario_HoraSaida->IsNull())
            cbxHorario_Sentido->setItemIndex(0);
    };
    edtPoderConcedente_Id->OnButtonClick = [this](QObject*) {
        TPoderConcedente p;
        if (!GetBusca().PoderConcedente(p, false))
            return;
        edtPoderConcedente_Id->setAsInteger(p.Id);
        edtPoderConcedente_Descricao->setText(p.Descricao);
        edtPoderConcedente_Id->setValidated(true);
    };
    edtPoderConcedente_Id->OnValidate = [this](QObject*) {
        edtPoderConcedente_Descricao->setText(
            edtPoderConcedente_Id->IsNull()
                ? QString()
                : KyScalar(DM->Connection, QStringLiteral("SELECT Descricao FROM PoderConcedente WHERE Id = :Id"),
                           {{"Id", edtPoderConcedente_Id->AsInteger()}})
                      .toString());
    };
    edtTipoVeiculo_Id->OnButtonClick = [this](QObject*) {
        const QString linha = edtLinha_Codigo->Text().trimmed();
        int id = 0;
        QString descricao;
        if (linha.isEmpty()) {
            TTipoVeiculo t;
            if (!GetBusca().TipoVeiculo(t, false))
                return;
            id = t.Id;
            descricao = t.Descricao;
        } else {
            TTipoVeiculoLinha t;
            if (!GetBusca().TipoVeiculoLinha(t, linha))
                return;
            id = t.TipoVeiculo.Id;
            descricao = t.TipoVeiculo.Descricao;
        }
        edtTipoVeiculo_Id->setAsInteger(id);
        edtTipoVeiculo_Descricao->setText(descricao);
        edtTipoVeiculo_Id->setValidated(true);
    };
    edtTipoVeiculo_Id->OnValidate = [this](QObject*) {
        if (edtTipoVeiculo_Id->IsNull()) {
            edtTipoVeiculo_Descricao->setText(QString());
            return;
        }
        const int id = edtTipoVeiculo_Id->AsInteger();
        const QString linha = edtLinha_Codigo->Text().trimmed();
        // With a line, only a type its prefixes use.
        const Variant d =
            linha.isEmpty()
                ? KyScalar(DM->Connection, QStringLiteral("SELECT Descricao_Empresa FROM TipoVeiculo WHERE Id = :Id"),
                           {{"Id", id}})
                : KyScalar(DM->Connection, QStringLiteral(R"(
            SELECT TipoVeiculo.Descricao_Empresa
              FROM Linha
              JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
              JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
              JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
             WHERE Linha.Codigo = :Linha AND TipoVeiculo.Id = :Id
             LIMIT 1)"),
                           {{"Linha", linha}, {"Id", id}});
        edtTipoVeiculo_Descricao->setText(d.toString());
    };
}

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
    TKywwNavButton* nova =
        BotaoNavegador(this, navAgenciaEmitente, "navAgenciaEmitenteNovo", "Nova", QStyle::SP_FileIcon);
    nova->OnClick = [this](QObject*) {
        TSeccionamento s;
        if (!GetBusca().Seccionamento(s, FiltroTiposAgencia(), QStringLiteral("Localizar agência"), false))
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
    TKywwNavButton* uf = BotaoNavegador(this, navAgenciaEmitente, "navAgenciaEmitenteUF", "UF", QStyle::SP_DirIcon);
    uf->OnClick = [this](QObject*) {
        TUF u;
        if (!GetBusca().UF(u))
            return;
        cdsAgenciaEmitente->CheckBrowseMode();
        AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura,
                          TFiltroSeccionamentos::DaUF(u.Id).DosTipos(TiposAgencia()));
    };
    TKywwNavButton* grupo =
        BotaoNavegador(this, navAgenciaEmitente, "navAgenciaEmitenteGrupo", "Grupo", QStyle::SP_DirOpenIcon);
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
    TKywwNavButton* limpar =
        BotaoNavegador(this, navAgenciaEmitente, "navAgenciaEmitenteLimpar", "Limpar", QStyle::SP_TrashIcon);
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
        TKywwNavButton* novo =
            BotaoNavegador(this, nav, (QByteArray("nav") + nome + "Novo").constData(), "Novo", QStyle::SP_FileIcon);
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
    navPassagemDetalhes =
        BotaoNavegador(this, nav, "navPassagemDetalhes", "Detalhes da passagem", QStyle::SP_FileDialogContentsView);
    navPassagemDetalhes->OnClick = [this](QObject*) { navPassagemDetalhesClick(); };
    grdPassagem->setReadOnly(true);
    KyCarregarTextosGrade(*grdPassagem);
    grdPassagemRodape = new TKyDBGridFooter(grdPassagem, grdPassagem->parentWidget());
    grdPassagem->parentWidget()->layout()->addWidget(grdPassagemRodape);
    grdPassagemRodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    for (const char* c : {"Tarifa", "Seguro", "Pedagio", "Balsa", "TaxaEmb", "IntermediacaoValor", "TaxaServicoValor",
                          "Descontos", "TotalPago", "AcrescimoPago"})
        grdPassagemRodape->SetSum(QLatin1String(c), QStringLiteral("#,##0.00"));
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
    const TDateTime ontem = TDateTime::today().addDays(-1);
    edtDataVendaInicial->setAsDate(ontem);
    edtDataVendaFinal->setAsDate(ontem);
    // The ticket detail follows the main menu's item (its right).
    navPassagemDetalhes->setVisible(ItemPrincipalVisivel("mniConsDetalhePassagem"));
    navPassagemDetalhes->setEnabled(ItemPrincipalPermitido("mniConsDetalhePassagem"));
}

void TFRelPassagemWEB::linhaAlterada()
{
    // While a line is filled its company and granting authority are not typed.
    const bool comLinha = !edtLinha_Codigo->Text().trimmed().isEmpty();
    for (TKyComboEdit* e : {edtEmpresa_Codigo, edtPoderConcedente_Id}) {
        e->setReadOnly(comLinha);
        e->Editor()->setFocusPolicy(comLinha ? Qt::ClickFocus : Qt::StrongFocus);
        e->setButtonVisible(!comLinha);
    }
}

TParametrosRelPassagem TFRelPassagemWEB::Parametros() const
{
    TParametrosRelPassagem p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.HoraSaida = Hora(edtHorario_HoraSaida);
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.TipoVeiculo_Id = edtTipoVeiculo_Id->IsNull() ? 0 : edtTipoVeiculo_Id->AsInteger();
    p.Viagem_Sentido = cbxViagem_Sentido->Text();
    p.Horario_Sentido = cbxHorario_Sentido->Text();
    p.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.Linha_Tipo = cbxLinha_Tipo->Text();
    p.DataVendaInicial = Data(edtDataVendaInicial);
    p.DataVendaFinal = Data(edtDataVendaFinal);
    p.DataViagemInicial = Data(edtDataViagemInicial);
    p.DataViagemFinal = Data(edtDataViagemFinal);
    p.FiltrarEmbarque = rgbTipoFiltro->ItemIndex() == 1;
    p.Agencias = IdsAgencias(*cdsAgenciaEmitente);
    p.UFEmbarque = Ids(*cdsUFEmbarque);
    p.UFDesembarque = Ids(*cdsUFDesembarque);
    return p;
}

void TFRelPassagemWEB::ValidarPagina(WizardPage* Pagina)
{
    if (Pagina == pagMestre) {
        edtLinha_Codigo->Validate();
        ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao,
                         QStringLiteral("Linha não cadastrada ou indisponível: %s"));
        edtEmpresa_Codigo->Validate();
        ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome,
                         QStringLiteral("Empresa não cadastrada ou indisponível: %s"));
        edtHorario_HoraSaida->Validate();
        edtPoderConcedente_Id->Validate();
        ExigirCadastrado(edtPoderConcedente_Id, edtPoderConcedente_Descricao,
                         QStringLiteral("Poder concedente não cadastrado ou indisponível: %s"));
        edtTipoVeiculo_Id->Validate();
        ExigirCadastrado(edtTipoVeiculo_Id, edtTipoVeiculo_Descricao,
                         QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %s"));
        switch (VerificarPeriodosRel(Parametros())) {
        case TPeriodosRel::VendaInvalida:
            RaiseControlError(edtDataVendaInicial->Editor(), QStringLiteral("Período inválido."));
        case TPeriodosRel::ViagemInvalida:
            RaiseControlError(edtDataViagemInicial->Editor(), QStringLiteral("Período inválido."));
        case TPeriodosRel::Insuficientes: RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação."));
        case TPeriodosRel::Validos: break;
        }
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
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    grdPassagem->setDataSource(nullptr);
    // The web sales' own agency is a setting of the operator's.
    const QString web = GetParametro().AsString(QString::fromLatin1(ParametroAgenciaWEB)).trimmed();
    try {
        CarregarPassagensWEB(DM->ConnectionLeitura, Parametros(), web, *cdsPassagem);
    } catch (...) {
        grdPassagem->setDataSource(dtsPassagem);
        throw;
    }
    grdPassagem->setDataSource(dtsPassagem);
    grdPassagemRodape->Recalculate();
}

void TFRelPassagemWEB::navPassagemDetalhesClick()
{
    if (!cdsPassagem->Active() || cdsPassagem->IsEmpty())
        return;
    const DataSet& d = *cdsPassagem;
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem({.Codigo = d.FieldByName("Codigo").AsString(),
                                                              .Modelo = d.FieldByName("Modelo").AsString(),
                                                              .Serie = d.FieldByName("Serie").AsString(),
                                                              .Bilhete = d.FieldByName("Bilhete").AsString()});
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
