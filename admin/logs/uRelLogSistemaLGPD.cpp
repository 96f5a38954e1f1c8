/*
 * Builds the audit report of personal-data access in three wizard pages: parameters, a list of
 * agencies and the result grid. Preparar sets up the parameter record and the agency list, which
 * the navigator's buttons then fill from a single section, a state or a group. Entering the result
 * page from another page runs Buscar, which settles both data sets, turns them into one filter,
 * checks the period and copies the rows found into memory. That copy belongs to m_resultado and is
 * shown through dtsResultado, so both are replaced together.
 */
#include "uRelLogSistemaLGPD.h"

#include "DataModule.h"
#include "FerramentasComum.h"
#include "Field.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "LogsSistema.h"
#include "SeccionamentosFiltro.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QStyle>

namespace {

// Writes a section into the current row of the agency list, which the caller must already have put
// in insert or edit. Texts are cut before being stored: a name of 45 characters keeps its first
// 30. Grupo_Id is set to 0 because the row was picked by itself; this also clears the group of a
// row that had come from one.
void preencherComSecao(TKyClientDataSet& lista, const TSeccionamento& s)
{
    lista.ForceValue(QStringLiteral("Id"), s.Id);
    lista.ForceValue(QStringLiteral("Codigo"), s.Codigo);
    lista.ForceValue(QStringLiteral("Nome"), s.Nome.left(30));
    lista.ForceValue(QStringLiteral("Localidade"), s.Cidade.left(30));
    lista.ForceValue(QStringLiteral("UF"), s.UF.left(2));
    lista.ForceValue(QStringLiteral("Pais"), s.Pais.left(30));
    lista.ForceValue(QStringLiteral("Grupo_Id"), 0);
}

} // namespace

TFRelLogSistemaLGPD::TFRelLogSistemaLGPD(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelLogSistemaLGPD"));
    setWindowTitle(QStringLiteral("Relatório para auditoria de logs LGPD"));
    resize(860, 560);
    cdsParametros = new TKyClientDataSet(this);
    cdsParametros->setObjectName(QStringLiteral("cdsParametros"));
    dtsParametros = new TKyDataSource(cdsParametros, this);
    dtsParametros->setObjectName(QStringLiteral("dtsParametros"));
    cdsAgencia = new TKyClientDataSet(this);
    cdsAgencia->setObjectName(QStringLiteral("cdsAgencia"));
    dtsAgencia = new TKyDataSource(cdsAgencia, this);
    dtsAgencia->setObjectName(QStringLiteral("dtsAgencia"));
    // Stays without a data set until Buscar has rows to show.
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));

    // Locals are enough, since the combo boxes are needed only to receive their lists further
    // down; MontarPagina fills the pointers through Into.
    TKyDBComboBox* cbxSistema = nullptr;
    TKyDBComboBox* cbxOperacao = nullptr;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em avançar.",
        .Source = dtsParametros,
        .Rows = {
            {.Kind = ckComboEdit, .Name = "edtPessoa_Id", .Field = "Pessoa_Id", .Caption = "Pessoa", .Width = 10,
             .OnButtonClick = [this](QObject*) { edtPessoa_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtPessoa_Nome", .Field = "Pessoa_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboBox, .Name = "cbxSistema", .Field = "Sistema", .Caption = "Sistema", .Width = 30,
             .Style = csDropDownList, .Into = &cbxSistema},
            {.Kind = ckComboBox, .Name = "cbxOperacao", .Field = "Operacao", .Caption = "Operação", .Width = 40,
             .Style = csDropDownList, .Into = &cbxOperacao},
            {.Kind = ckDatePicker, .Name = "edtDataInicial", .Field = "DataInicial", .Caption = "Data inicial", .Width = 12,
             .Into = &edtDataInicial},
            {.Kind = ckDatePicker, .Name = "edtDataFinal", .Field = "DataFinal", .Caption = "Data final", .Width = 12,
             .Beside = true},
        }});
    // The navigator is given no insert button. Rows are added through the Nova, UF and Grupo
    // buttons created below, or from the grid's own Codigo column.
    pagAgencias = MontarPagina(this, {.Name = "pagAgencias", .Title = "Agências",
        .Subtitle = "Informe os grupos de agências e clique em Avançar.", .Source = dtsAgencia,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navAgencia", .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
             .Into = &navAgencia},
            {.Kind = ckGrid, .Name = "grdAgencia", .Into = &grdAgencia},
        }});
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Resultado encontrado pela consulta.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsResultado,
        .Rows = {{.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    // clang-format on
    cbxSistema->setItems(SistemasLogLGPD());
    // These lists need no database connection, so they can be filled in the constructor and not in
    // Preparar.
    cbxOperacao->setItems(OperacoesLogLGPD());

    navNova = BotaoNavegador(
        navAgencia,
        {.Name = "navNova", .Caption = "Nova", .Icon = QStyle::SP_FileIcon, .First = true, .OnClick = [this] {
             navNovaClick();
         }});
    navUF = BotaoNavegador(navAgencia, {.Name = "navUF",
                                        .Caption = "UF",
                                        .Icon = QStyle::SP_DirIcon,
                                        .Hint = "Adicionar agências\npor unidade federativa",
                                        .OnClick = [this] { navUFClick(); }});
    navGrupo = BotaoNavegador(navAgencia, {.Name = "navGrupo",
                                           .Caption = "Grupo",
                                           .Icon = QStyle::SP_DirOpenIcon,
                                           .Hint = "Adicionar grupo\nde agências",
                                           .OnClick = [this] { navGrupoClick(); }});
    navLimpar = BotaoNavegador(navAgencia, {.Name = "navLimpar",
                                            .Caption = "Limpar",
                                            .Icon = QStyle::SP_TrashIcon,
                                            .Hint = "Excluir todos registros",
                                            .OnClick = [this] { navLimparClick(); }});
    grdAgencia->OnEditButtonClick = [this](TDBGrid&) { grdAgenciaEditButtonClick(); };
    // The ellipsis is set again at each layout change and not just once here, because the agency
    // list is prepared only later, in Preparar. Clicking it reaches grdAgenciaEditButtonClick.
    grdAgencia->OnLayoutChanged = [](TKyDBGrid& g) { g.SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis); };

    grdResultado->setReadOnly(true);
    // The grid's copy and count entries, then the export.
    popResultado = grdResultado->PrepareContextMenu();
    // The export entry is added to the menu that the grid itself prepared, so the separator keeps
    // the grid's own entries apart from it.
    popResultado->addSeparator();
    mniExportar = popResultado->addAction(QStringLiteral("Exportar"));
    mniExportar->setObjectName(QStringLiteral("mniExportar"));
    KyConnect(mniExportar, &QAction::triggered, this, [this] { mniExportarClick(); });
}

// Needs the complete TKyClientDataSet, which the header only forward-declares, to delete
// m_resultado.
TFRelLogSistemaLGPD::~TFRelLogSistemaLGPD() = default;

void TFRelLogSistemaLGPD::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // Each input page is tied to its own data set. Buscar settles both again before reading them,
    // so a row left in edit is not missed.
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    FPageLinks->Add(pagAgencias, {cdsAgencia}, {paPost});
    Preparar();
}

void TFRelLogSistemaLGPD::Preparar()
{
    cdsParametros->Criar({{"Pessoa_Id", ftInteger},
                          {"Pessoa_Nome", ftString, 150},
                          {"Sistema", ftString, 50},
                          {"Operacao", ftString, 100},
                          {"DataInicial", ftDate},
                          {"DataFinal", ftDate}});
    // A typed person shows its name, or none; the id is kept either way.
    cdsParametros->FieldByName("Pessoa_Id").OnChange = [](Field& f) {
        // An empty id clears the name without querying. Because the handler hangs on the field's
        // change, it serves both a typed id and one set by edtPessoa_IdButtonClick.
        const QString nome = f.IsNull()
                                 ? QString()
                                 : KyScalar(DM->Connection, QStringLiteral("SELECT Nome FROM Pessoa WHERE Id = :Id"),
                                            {{"Id", f.AsInteger()}})
                                       .toString();
        f.dataSet()->FieldByName("Pessoa_Nome").setAsString(nome);
    };
    cdsParametros->Append();
    // Both dates start as today, so the report opens with a period of one day already filled in.
    cdsParametros->FieldByName("DataInicial").setAsDateTime(TDateTime::today());
    cdsParametros->FieldByName("DataFinal").setAsDateTime(TDateTime::today());

    PrepararListaAgencias(*cdsAgencia);
    // The handler stores nothing in the field itself: the typed text goes to AgenciaPorCodigo
    // together with the whole list.
    cdsAgencia->FieldByName("Codigo").OnSetText = [this](Field&, const QString& texto) {
        AgenciaPorCodigo(*cdsAgencia, DM->ConnectionLeitura, texto);
    };
}

void TFRelLogSistemaLGPD::edtPessoa_IdButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false))
        return;
    // After a search the record has been posted and must be reopened before it is written.
    if (!cdsParametros->IsEditing())
        cdsParametros->Edit();
    // Only the id is written; the OnChange handler set in Preparar looks up the name.
    cdsParametros->FieldByName("Pessoa_Id").setAsInteger(p.Id);
}

void TFRelLogSistemaLGPD::navNovaClick()
{
    TSeccionamento s;
    // The search comes before Append, so giving up leaves no blank row in the list.
    if (!GetBusca().Seccionamento(s, QString(), QStringLiteral("Localizar agência"), true))
        return;
    // The row stays open after it is filled. It is settled later by the navigator, by a
    // CheckBrowseMode call or when the search starts.
    cdsAgencia->Append();
    preencherComSecao(*cdsAgencia, s);
}

void TFRelLogSistemaLGPD::grdAgenciaEditButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, QString(), QStringLiteral("Localizar agência"), true))
        return;
    // A row already being entered is overwritten as it is. Otherwise the current row is edited, or
    // a new one appended when the list is empty and there is no row to edit.
    if (!cdsAgencia->IsEditing()) {
        if (cdsAgencia->IsEmpty())
            cdsAgencia->Append();
        else
            cdsAgencia->Edit();
    }
    preencherComSecao(*cdsAgencia, s);
}

void TFRelLogSistemaLGPD::navUFClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    // A row still being entered has to be settled before others are added to the same data set.
    // The 0 passed below is the group id, the same value a section picked by itself gets.
    cdsAgencia->CheckBrowseMode();
    AdicionarAgencias(*cdsAgencia, DM->ConnectionLeitura, TFiltroSeccionamentos::DaUF(uf.Sigla), 0);
}

void TFRelLogSistemaLGPD::navGrupoClick()
{
    // Settled before the group is asked for, so this happens even if the user then picks none.
    cdsAgencia->CheckBrowseMode();
    // The kind of group configured decides what is offered: 0 asks for the poles of a CEEM, 1 for
    // a section group, and other values add nothing. The id of the CEEM or group is passed along
    // with its sections.
    switch (DM->Verificar_TipoGrupoSeccionamento()) {
    case 0: {
        TCEEM ceem;
        // The call also fills ceem, whose id is used only when at least one pole came back.
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        if (!polos.isEmpty())
            AdicionarAgencias(*cdsAgencia, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos), ceem.Id);
        break;
    }
    case 1: {
        TGrupoSeccionamento grupo;
        if (GetBusca().GrupoSeccionamento(grupo))
            AdicionarAgencias(*cdsAgencia, DM->ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(grupo.Id), grupo.Id);
        break;
    }
    default: break;
    }
}

void TFRelLogSistemaLGPD::navLimparClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // Ends any pending edit before the rows are removed.
    cdsAgencia->CheckBrowseMode();
    cdsAgencia->EmptyDataSet();
}

void TFRelLogSistemaLGPD::mniExportarClick()
{
    KyExportarGrade(*grdResultado);
}

void TFRelLogSistemaLGPD::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Any page other than the result itself counts as advancing, so the report also runs when the
    // agencies page is skipped. The decision is taken before the base class can change ToPage.
    const bool avancando = ToPage == pagResultado && Assistente->activePage() != pagResultado;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (avancando)
        Buscar();
}

void TFRelLogSistemaLGPD::Buscar()
{
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    // Without this an agency still being typed would not be settled when its id is collected
    // below.
    cdsAgencia->CheckBrowseMode();
    const DataSet& p = *cdsParametros;
    TFiltroLogLGPD f;
    // An empty person reads as 0, which is also the filter's default for no person.
    f.Pessoa_Id = p.FieldByName("Pessoa_Id").AsInteger();
    f.Sistema = p.FieldByName("Sistema").AsString();
    f.Operacao = p.FieldByName("Operacao").AsString();
    f.DataInicial = DataDoCampo(p.FieldByName("DataInicial"));
    f.DataFinal = DataDoCampo(p.FieldByName("DataFinal"));
    f.Seccionamentos = IdsAgencias(*cdsAgencia);
    // The two refusals raise and never return, which is why they have no break: otherwise an
    // invalid period would run on into the message for an insufficient one.
    switch (VerificarPeriodoLogLGPD(f.DataInicial, f.DataFinal)) {
    case TPeriodoLogLGPD::Invalido:
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido para a data de registro."));
    case TPeriodoLogLGPD::Insuficiente:
        RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação.\rÉ obrigatório informar um período de "
                                  "registro."));
    case TPeriodoLogLGPD::Valido: break;
    }
    // Declared outside the block so that the result outlives the wait dialog and the query, both
    // of which end with it.
    std::unique_ptr<TKyClientDataSet> resultado;
    {
        // Closed by leaving the block, also when the search raises an error.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        auto linhas = BuscarLogLGPD(DM->Connection, f);
        if (linhas->IsEmpty())
            RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
        // Copies the rows into memory while the query is still open, so the grid does not depend
        // on it afterwards.
        resultado = ResultadoLogLGPD(*linhas);
    }
    // The source is pointed at the new rows before the assignment frees the old ones. When an
    // error is raised earlier, neither line runs and the previous report remains.
    dtsResultado->setDataSet(resultado.get());
    m_resultado = std::move(resultado);
}

TFRelLogSistemaLGPD* ExibirRelLogSistemaLGPD()
{
    return ShowForm<TFRelLogSistemaLGPD>(nullptr);
}
