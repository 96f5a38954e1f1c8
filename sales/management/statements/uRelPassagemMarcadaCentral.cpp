#include "uRelPassagemMarcadaCentral.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"
#include "uRedeFormularios.h"

#include <QStyle>

namespace {

// The centres may also be departments.
const QStringList& TiposCentral()
{
    static const QStringList t = TiposAgencia() + QStringList{QStringLiteral("Departamento")};
    return t;
}

void Acrescentar(TKyClientDataSet& l, const std::vector<std::pair<const char*, Variant>>& Valores)
{
    l.CheckBrowseMode();
    if (l.Locate(QStringLiteral("Id"), Valores.front().second))
        return;
    l.Append();
    for (const auto& [campo, valor] : Valores) {
        const Field& f = l.FieldByName(campo);
        l.ForceValue(QLatin1String(campo), f.DataType() == ftString ? Variant(valor.toString().left(f.Size())) : valor);
    }
    l.Post();
}

} // namespace

TFRelPassagemMarcadaCentral::TFRelPassagemMarcadaCentral(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelPassagemMarcadaCentral"));
    setWindowTitle(QStringLiteral("Relatório de passagens marcadas e confirmadas pela central de reservas"));
    resize(960, 600);
    Principal = new TPrincipalRelPassagem(this, 0);
    const auto operador = [](const char* nome, const char* rotulo, TKyComboEdit** into) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 9,
                            .CharCase = ecUpperCase,
                            .StrZero = 6,
                            .Into = into};
    };
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome(operador("edtOperadorEmitiu_Codigo", "Operador emitiu", &edtOperadorEmitiu_Codigo),
                         "edtOperadorEmitiu_Nome", &edtOperadorEmitiu_Nome),
        LinhasCodigoNome(operador("edtOperadorConfirmou_Codigo", "Operador confirmou", &edtOperadorConfirmou_Codigo),
                         "edtOperadorConfirmou_Nome", &edtOperadorConfirmou_Nome),
        {{.Kind = ckRadioGroup, .Name = "radAgruparPor", .Caption = "  Agrupar e ordenar por  ",
          .Items = {"Agência", "Central de reserva", "Embarque", "Desembarque", "Itinerário", "UF"}, .Default = 0,
          .Columns = 6, .Into = &radAgruparPor},
         {.Kind = ckLabel, .Name = "lblObservacao",
          .Caption = "Observação: Este relatório não considera a situação da passagem (normal, cancelada, devolvida "
                     "ou substituída)"}},
    }));
    // clang-format on
    for (auto [codigo, nome] : {std::pair{&edtOperadorEmitiu_Codigo, &edtOperadorEmitiu_Nome},
                                std::pair{&edtOperadorConfirmou_Codigo, &edtOperadorConfirmou_Nome}}) {
        TKyComboEdit* c = *codigo;
        TKyEdit* n = *nome;
        // The operators by their code in the sales terminals.
        c->OnButtonClick = [c, n](QObject*) {
            TFuncionario f;
            if (!GetBusca().Funcionario(f, false, QString()))
                return;
            c->setText(f.CodigoZVD);
            n->setText(f.NomeUsual);
            c->setValidated(true);
        };
        c->OnValidate = [c, n](QObject*) {
            const QString t = c->Text().trimmed();
            n->setText(t.isEmpty() ? QString() : DM->Funcionario_NomeUsual(QString(), t));
        };
    }

    pagAgenciaEmitente = MontarPagina(this, {.Name = "pagAgenciaEmitente",
                                             .Title = "Central",
                                             .Subtitle = "Informe as centrais de reservas e clique em Avançar."});
    lista(pagAgenciaEmitente, "Central", "Centrais de reservas que confirmam", TLista::Agencia, cdsCentral);
    pagRegiao = paginaDupla("pagRegiao", "Regiões", "Informe as regiões de embarque e desembarque e clique em Avançar.",
                            TLista::Regiao, "Regiões de embarque", "Regiões de desembarque", cdsRegiaoEmbarque,
                            cdsRegiaoDesembarque);
    pagUF = paginaDupla("pagUF", "Estados",
                        "Informe as unidades federativas de embarque e desembarque e clique em Avançar.", TLista::UF,
                        "Estados de embarque", "Estados de desembarque", cdsUFEmbarque, cdsUFDesembarque);
    pagLocalidade =
        paginaDupla("pagLocalidade", "Localidades", "Informe as cidades de embarque e desembarque e clique em Avançar.",
                    TLista::Localidade, "Localidades de embarque", "Localidades de desembarque", cdsLocalidadeEmbarque,
                    cdsLocalidadeDesembarque);
    pagSeccionamento = paginaDupla("pagSeccionamento", "Seccionamentos",
                                   "Informe os seccionamentos de embarque e desembarque e clique em Avançar.",
                                   TLista::Seccionamento, "Seccionamentos de embarque", "Seccionamentos de desembarque",
                                   cdsSeccionamentoEmbarque, cdsSeccionamentoDesembarque);

    using K = TKyJvWizardButtonKind;
    TKyDataSource* dtsTotal = FontePagina(this, "Total", cdsTotal, false);
    TKywwDBNavigator* nav = nullptr;
    pagTotal =
        MontarPagina(this, {.Name = "pagTotal",
                            .Title = "Totalização",
                            .Subtitle = "Totalização das passagens conforme os critérios informados.",
                            .VisibleButtons = {K::Back, K::Cancel},
                            .EnabledButtons = {K::Back, K::Cancel},
                            .Source = dtsTotal,
                            .Rows = {{.Kind = ckNavigator, .Name = "navTotal", .Buttons = {nbsCustom}, .Into = &nav},
                                     {.Kind = ckGrid, .Name = "grdTotal", .Into = &grdTotal}}});
    navTotalAtualizar = BotaoNavegador(this, nav, "navTotalAtualizar", "Atualizar", QStyle::SP_BrowserReload);
    navTotalAtualizar->OnClick = [this](QObject*) { Totalizar(); };
    navTotalImprimir = BotaoNavegador(this, nav, "navTotalImprimir", "Imprimir", QStyle::SP_FileDialogDetailedView);
    navTotalImprimir->OnClick = [this](QObject*) { Imprimir(); };
    grdTotal->setReadOnly(true);
    // The grand total in red on light green; elsewhere the three totals in red.
    grdTotal->OnGetColor = [](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        DataSet* ds = g.dataSet();
        if (!ds || g.DrawnRow() < 0)
            return;
        if (ds->ViewValue(g.DrawnRow(), ds->FieldByName("Descricao"))
                .toString()
                .compare(QLatin1String("Total geral"), Qt::CaseInsensitive)
            == 0) {
            fonte = QColor(Qt::red);
            fundo = QColor(192, 220, 192);
        } else if (f.FieldName() == QLatin1String("QtdComReceita") || f.FieldName() == QLatin1String("QtdSemReceita")
                   || f.FieldName() == QLatin1String("QtdGeral")) {
            fonte = QColor(Qt::red);
        }
    };
}

TFRelPassagemMarcadaCentral::~TFRelPassagemMarcadaCentral() = default;

WizardPage* TFRelPassagemMarcadaCentral::paginaDupla(const char* Nome, const char* Titulo, const char* Subtitulo,
                                                     TLista Tipo, const char* Embarque, const char* Desembarque,
                                                     TKyClientDataSet*& ListaEmbarque,
                                                     TKyClientDataSet*& ListaDesembarque)
{
    WizardPage* p = MontarPagina(this, {.Name = Nome, .Title = Titulo, .Subtitle = Subtitulo});
    const QByteArray base = QByteArray(Nome).mid(3);
    lista(p, (base + "Embarque").constData(), Embarque, Tipo, ListaEmbarque);
    lista(p, (base + "Desembarque").constData(), Desembarque, Tipo, ListaDesembarque);
    return p;
}

void TFRelPassagemMarcadaCentral::lista(WizardPage* Pagina, const char* Nome, const char* Titulo, TLista Tipo,
                                        TKyClientDataSet*& Dados)
{
    TKyDataSource* fonte = FontePagina(this, Nome, Dados);
    TKywwDBNavigator* nav = nullptr;
    TKyDBGrid* grade = nullptr;
    const QByteArray nNav = QByteArray("nav") + Nome;
    const QByteArray nGrade = QByteArray("grd") + Nome;
    const QByteArray nGrupo = QByteArray("grp") + Nome;
    MontarControles(Pagina,
                    {{.Kind = ckGroup,
                      .Name = nGrupo.constData(),
                      .Caption = Titulo,
                      .Rows = {{.Kind = ckNavigator,
                                .Name = nNav.constData(),
                                .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
                                .Into = &nav},
                               {.Kind = ckGrid, .Name = nGrade.constData(), .Into = &grade}}}},
                    fonte);
    grade->setCharCase(ecUpperCase);
    grade->setExOptions(grade->ExOptions() << dgAllowInsert << dgAllowDelete);
    TKyClientDataSet* ds = Dados;
    const bool secoes = Tipo == TLista::Agencia || Tipo == TLista::Seccionamento;
    const auto botao = [&](const char* sufixo, const char* texto, QStyle::StandardPixmap figura) {
        return BotaoNavegador(this, nav, (nNav + sufixo).constData(), texto, figura);
    };
    TKywwNavButton* novo =
        botao("Novo", Tipo == TLista::Agencia || Tipo == TLista::Regiao || Tipo == TLista::Localidade ? "Nova" : "Novo",
              QStyle::SP_FileIcon);
    novo->OnClick = [ds, Tipo](QObject*) {
        switch (Tipo) {
        case TLista::Agencia:
        case TLista::Seccionamento: {
            TSeccionamento s;
            const bool achou =
                Tipo == TLista::Agencia
                    ? GetBusca().Seccionamento(s, FiltroBuscaTipos(TiposCentral()), QStringLiteral("Localizar agência"),
                                               false)
                    : GetBusca().Seccionamento(s, QString(), QStringLiteral("Localizar seccionamento"), false);
            if (achou)
                Acrescentar(*ds, {{"Id", s.Id},
                                  {"Codigo", s.Codigo},
                                  {"Nome", s.Nome},
                                  {"Localidade", s.Localidade_Nome},
                                  {"UF", s.UF},
                                  {"Pais", s.Pais}});
            break;
        }
        case TLista::Regiao: {
            TRegiao r;
            if (GetBusca().Regiao(r, QString()))
                Acrescentar(*ds, {{"Id", r.Id}, {"Nome", r.Nome}});
            break;
        }
        case TLista::UF: {
            TUF u;
            if (GetBusca().UF(u))
                Acrescentar(*ds, {{"Id", u.Id}, {"Sigla", u.Sigla}, {"Nome", u.Nome}, {"Pais", u.Pais}});
            break;
        }
        case TLista::Localidade: {
            TLocalidade l;
            if (GetBusca().Localidade(l))
                Acrescentar(*ds, {{"Id", l.Id}, {"Nome", l.Nome}});
            break;
        }
        }
    };
    if (Tipo == TLista::Seccionamento) {
        botao("UF", "UF", QStyle::SP_DirIcon)->OnClick = [ds](QObject*) {
            TUF u;
            if (!GetBusca().UF(u))
                return;
            ds->CheckBrowseMode();
            AdicionarAgencias(*ds, DM->ConnectionLeitura, TFiltroSeccionamentos::DaUF(u.Id));
        };
        botao("Grupo", "Grupo", QStyle::SP_DirOpenIcon)->OnClick = [ds](QObject*) {
            ds->CheckBrowseMode();
            switch (DM->Verificar_TipoGrupoSeccionamento()) {
            case 0: {
                TCEEM ceem;
                const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
                if (!polos.isEmpty())
                    AdicionarAgencias(*ds, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos));
                break;
            }
            case 1: {
                TGrupoSeccionamento g;
                if (GetBusca().GrupoSeccionamento(g))
                    AdicionarAgencias(*ds, DM->ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(g.Id));
                break;
            }
            default: break;
            }
        };
    }
    if (secoes)
        botao("Limpar", "Limpar", QStyle::SP_TrashIcon)->OnClick = [ds](QObject*) {
            if (ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
                ds->EmptyDataSet();
        };
}

void TFRelPassagemMarcadaCentral::FormCreate()
{
    TFBaseAssMap::FormCreate();
    Principal->Iniciar();
    for (TKyClientDataSet* l : {cdsCentral, cdsSeccionamentoEmbarque, cdsSeccionamentoDesembarque}) {
        PrepararListaAgencias(*l, false);
        l->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    }
    cdsCentral->FieldByName("Codigo").OnSetText = [this](Field&, const QString& t) {
        AgenciaPorCodigo(*cdsCentral, DM->ConnectionLeitura, t, TiposCentral());
    };
    for (TKyClientDataSet* l : {cdsSeccionamentoEmbarque, cdsSeccionamentoDesembarque})
        l->FieldByName("Codigo").OnSetText = [l](Field&, const QString& t) {
            try {
                AgenciaPorCodigo(*l, DM->ConnectionLeitura, t);
            } catch (const Exception&) {
                RaiseErrorFmt(QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                              {t.trimmed().rightJustified(4, u'0')});
            }
        };
    for (TKyClientDataSet* l :
         {cdsRegiaoEmbarque, cdsRegiaoDesembarque, cdsLocalidadeEmbarque, cdsLocalidadeDesembarque}) {
        const bool regiao = l == cdsRegiaoEmbarque || l == cdsRegiaoDesembarque;
        l->Criar({{"Id", ftInteger, 0, "Código", 8}, {"Nome", ftString, 100, "Nome", 40, false, true}});
        l->FieldByName("Id").setRequired(true);
        l->FieldByName("Id").OnSetText = [regiao](Field& f, const QString& t) {
            if (regiao)
                GetEvento().RegiaoSetText(*f.dataSet(), QStringLiteral("Id"), QStringLiteral("Nome"), t);
            else
                GetEvento().LocalidadeSetText(*f.dataSet(), QStringLiteral("Id"), QStringLiteral("Nome"), t);
        };
    }
    for (TKyClientDataSet* l : {cdsUFEmbarque, cdsUFDesembarque}) {
        l->Criar({{"Id", ftInteger, 0, nullptr, 0, true},
                  {"Sigla", ftString, 2, "Sigla", 6},
                  {"Nome", ftString, 50, "Nome", 40, false, true},
                  {"Pais", ftString, 50, nullptr, 0, true, true}});
        l->FieldByName("Sigla").setRequired(true);
        l->FieldByName("Sigla").OnSetText = [](Field& f, const QString& t) {
            GetEvento().UFSetText(*f.dataSet(), QStringLiteral("Id"), QStringLiteral("Sigla"), QStringLiteral("Nome"),
                                  QStringLiteral("Pais"), t.toUpper());
        };
    }
    FPageLinks->Add(pagAgenciaEmitente, {cdsCentral}, {paPost});
    FPageLinks->Add(pagRegiao, {cdsRegiaoEmbarque, cdsRegiaoDesembarque}, {paPost});
    FPageLinks->Add(pagUF, {cdsUFEmbarque, cdsUFDesembarque}, {paPost});
    FPageLinks->Add(pagLocalidade, {cdsLocalidadeEmbarque, cdsLocalidadeDesembarque}, {paPost});
    FPageLinks->Add(pagSeccionamento, {cdsSeccionamentoEmbarque, cdsSeccionamentoDesembarque}, {paPost});
}

TParametrosCentral TFRelPassagemMarcadaCentral::Parametros() const
{
    TParametrosCentral p;
    p.Principal = Principal->Parametros();
    p.Principal.UFEmbarque = IdsAgencias(*cdsUFEmbarque);
    p.Principal.UFDesembarque = IdsAgencias(*cdsUFDesembarque);
    p.Centrais = IdsAgencias(*cdsCentral);
    p.RegiaoEmbarque = IdsAgencias(*cdsRegiaoEmbarque);
    p.RegiaoDesembarque = IdsAgencias(*cdsRegiaoDesembarque);
    p.LocalidadeEmbarque = IdsAgencias(*cdsLocalidadeEmbarque);
    p.LocalidadeDesembarque = IdsAgencias(*cdsLocalidadeDesembarque);
    p.SeccionamentoEmbarque = IdsAgencias(*cdsSeccionamentoEmbarque);
    p.SeccionamentoDesembarque = IdsAgencias(*cdsSeccionamentoDesembarque);
    p.OperadorEmitiu = edtOperadorEmitiu_Codigo->Text().trimmed();
    p.OperadorConfirmou = edtOperadorConfirmou_Codigo->Text().trimmed();
    p.AgruparPor = radAgruparPor->ItemIndex();
    return p;
}

void TFRelPassagemMarcadaCentral::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    if (Assistente->indexOf(ToPage) > Assistente->indexOf(de)) {
        if (de == pagMestre) {
            Principal->Validar();
            edtOperadorEmitiu_Codigo->Validate();
            edtOperadorConfirmou_Codigo->Validate();
        } else {
            for (TKyClientDataSet* l : {cdsCentral, cdsRegiaoEmbarque, cdsRegiaoDesembarque, cdsUFEmbarque,
                                        cdsUFDesembarque, cdsLocalidadeEmbarque, cdsLocalidadeDesembarque,
                                        cdsSeccionamentoEmbarque, cdsSeccionamentoDesembarque})
                l->CheckBrowseMode();
        }
    }
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Every earlier page changes what is counted.
    if (ToPage != pagTotal && cdsTotal->Active())
        cdsTotal->Close();
    if (ToPage == pagTotal && (!cdsTotal->Active() || cdsTotal->IsEmpty()))
        Totalizar();
}

void TFRelPassagemMarcadaCentral::Totalizar()
{
    const TParametrosCentral p = Parametros();
    if (p.Centrais.isEmpty())
        TotalizarCentral(DM->ConnectionLeitura, p, *cdsTotal); // raises the missing centre
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    TotalizarCentral(DM->ConnectionLeitura, p, *cdsTotal);
    grdTotal->setFocus();
}

void TFRelPassagemMarcadaCentral::Imprimir()
{
    if (!cdsTotal->Active() || cdsTotal->IsEmpty())
        return;
    TKyEditDlg d;
    d.setTitle(QStringLiteral("Detalhes do relatório"));
    d.setCaption(QStringLiteral("Descrição"));
    d.setRequired(true);
    d.setMaxLength(50);
    d.setEditWidth(400);
    d.setValue(DetalhesRelatorio);
    if (!d.Execute())
        return;
    DetalhesRelatorio = d.Value();
    // The description goes with the total row, the last.
    cdsTotal->Last();
    cdsTotal->Edit();
    cdsTotal->FieldByName("DetalhesRelatorio").setAsString(DetalhesRelatorio);
    cdsTotal->Post();
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(123);
    rs.setDataSet(cdsTotal);
    rs.Execute();
}

TFRelPassagemMarcadaCentral* ExibirRelPassagemMarcadaCentral()
{
    return ShowForm<TFRelPassagemMarcadaCentral>(nullptr);
}
