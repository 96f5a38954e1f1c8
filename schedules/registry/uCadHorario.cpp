/*
 * Runs the schedule registry form: a main page over the Horario row and a page for each group of
 * detail rows, such as frequencies, dates, stoppages and situations. The constructor creates
 * controls and datasets, FormCreate ties datasets to pages, and Preparar describes the fields,
 * hooks the events and opens dsMestre, in that order. The line type and the Confirmado flag of the
 * current dsMestre row decide, through HabilitarPaginas and AjustarCampos, what can be used. Typed
 * values pass the SetText handlers, VerificarSalvarMestre checks the row before its post, and
 * DepoisGravarMestre adds the writes that depend on it. Changes to a confirmed schedule also drop
 * the schedule cache in DM.
 */
#include "uCadHorario.h"

#include "CamposHorario.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "Horarios.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyDateRangeDlg.h"
#include "KyEditDlg.h"
#include "KyFieldMessages.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "Principal.h"
#include "VigenciasHorario.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uHorarioSituacaoDlg.h"
#include "uLayoutPagina.h"
#include "uListaFrequencias.h"
#include "uServicosViagem.h"
#include "uVerificarFrequenciaDlg.h"
#include "KyConnect.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>

#include <deque>
#include <utility>

namespace cadHorario {

const QString SMsgLinhaComSeccionamentos =
    QStringLiteral("Não é permitido alterar a linha de horário que já tem seccionamentos.");
const QString SMsgConfirmar = QStringLiteral("Esta operação confirma o horário, tornando-o disponível para\r"
                                             "venda de passagem conforme a frequência estabelecida.\r"
                                             "\r"
                                             "Deseja confirmar este horário agora?\r"
                                             "\r"
                                             "Após a confirmação alguns dados serão bloqueados contra alterações.");
const QString SMsgCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
// The line types are compared as exact text with what LinhaTipo returns. They decide which pages
// close and when the vizo is required.
const QString SEncomenda = QStringLiteral("Encomenda");
const QString SFretamento = QStringLiteral("Fretamento");
const QString SRodoviario = QStringLiteral("Rodoviário");

} // namespace cadHorario

// Each detail dataset is created before the page that shows it, because the page takes the data
// source as an argument. Extra buttons and key handlers come after the pages, once the navigators
// and grids exist.
TFCadHorario::TFCadHorario(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    using namespace cadHorario;
    setObjectName(QStringLiteral("FCadHorario"));
    setWindowTitle(QStringLiteral("Horários"));
    // The names of the section rows, alive while the page is built.
    std::deque<QByteArray> nomes;
    const std::vector<const char*> simNao = {"Sim", "Não"};
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais do horário.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Código", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Field = "Linha_Codigo", .Caption = "Código da linha",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); }, .Beside = true,
             .StrZero = 5, .Into = &edtLinha_Codigo},
            {.Kind = ckEdit, .Name = "edtLinha_Descricao", .Field = "Linha_Descricao", .Caption = "Linha", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtLinha_Tipo", .Field = "Linha_Tipo", .Caption = "Tipo", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtHoraSaida", .Field = "HoraSaida", .Caption = "Hora saída", .Width = 8,
             .Into = &edtHoraSaida},
            {.Kind = ckEdit, .Name = "edtHoraSaidaRef", .Field = "HoraSaidaRef", .Caption = "Hora saída ref.",
             .Width = 8, .Beside = true, .Into = &edtHoraSaidaRef},
            {.Kind = ckComboBox, .Name = "cbxSentido", .Field = "Sentido", .Caption = "Sentido", .Width = 10,
             .Beside = true, .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Into = &cbxSentido},
            {.Kind = ckComboEdit, .Name = "edtTipoVeiculo_Id", .Field = "TipoVeiculo_Id", .Caption = "Tipo veículo",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtTipoVeiculo_IdButtonClick(); }, .Beside = true,
             .Into = &edtTipoVeiculo_Id},
            {.Kind = ckEdit, .Name = "edtTipoVeiculo_Descricao", .Field = "TipoVeiculo_Descricao", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCodigoServico", .Field = "CodigoServico", .Caption = "Serviço", .Width = 8,
             .Beside = true},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 6,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckRadioGroup, .Name = "rgpAproveitamentoSimultaneo", .Field = "AproveitamentoSimultaneo",
             .Caption = "Aproveitamento simultâneo", .Beside = true, .Items = {"Não", "Sim"}, .Values = {"0", "1"}},
            {.Kind = ckGroup, .Name = "grpSeccRef", .Caption = "Seccionamento de referência para o horário inicial",
             .Rows = LinhasSeccionamentoLinha(nomes, dsMestre, "SeccRef", "Secc. referência")},
            AbasReferencia(nomes, dsMestre, "", {
                {.Kind = ckEdit, .Name = "edtExpirarReserva", .Field = "ExpirarReserva",
                 .Caption = "Tempo mínimo para expirar reservas", .Width = 8},
                {.Kind = ckComboBox, .Name = "cbxIntermediario", .Field = "Intermediario", .Caption = "Intermediário?",
                 .Width = 8, .Beside = true, .Items = simNao, .Style = csDropDownList, .Into = &cbxIntermediario},
                {.Kind = ckComboBox, .Name = "cbxVendaPassagem", .Field = "VendaPassagem", .Caption = "Venda?",
                 .Width = 8, .Beside = true, .Items = simNao, .Style = csDropDownList, .Into = &cbxVendaPassagem},
                {.Kind = ckComboEdit, .Name = "edtVizoPoltrona_Id", .Field = "VizoPoltrona_Id",
                 .Caption = "Vizo de poltronas", .Width = 8,
                 .OnButtonClick = [this](QObject*) { edtVizoPoltrona_IdButtonClick(); }, .Into = &edtVizoPoltrona_Id},
                {.Kind = ckEdit, .Name = "edtVizoPoltrona_Descricao", .Field = "VizoPoltrona_Descricao",
                 .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtVizoPoltrona_Poltronas", .Field = "VizoPoltrona_Poltronas",
                 .Caption = "Poltronas", .Width = 6, .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckComboBox, .Name = "cbxVendaMelhorIdade", .Field = "VendaMelhorIdade",
                 .Caption = "Venda melhor idade 50%?", .Width = 8, .Items = simNao, .Style = csDropDownList},
                {.Kind = ckComboBox, .Name = "cbxVendaMultiplasTarifas", .Field = "VendaMultiplasTarifas",
                 .Caption = "Venda em múltiplas tarifas?", .Width = 8, .Beside = true, .Items = simNao,
                 .Style = csDropDownList, .Into = &cbxVendaMultiplasTarifas},
                {.Kind = ckComboBox, .Name = "cbxEnviarMonitriip", .Field = "EnviarMonitriip",
                 .Caption = "Enviar Monitriip?", .Width = 8, .Beside = true, .Items = simNao, .Style = csDropDownList,
                 .Into = &cbxEnviarMonitriip},
                {.Kind = ckComboBox, .Name = "cbxConvencional", .Field = "Convencional", .Caption = "Convencional?",
                 .Width = 8, .Beside = true, .Items = simNao, .Style = csDropDownList},
                {.Kind = ckCheckBox, .Name = "chkGerarViagemAutomatico", .Field = "GerarViagemAutomatico",
                 .Caption = "Gerar diariamente uma nova viagem automaticamente a partir da última viagem registrada"},
            }),
        }});
    // clang-format on

    // "Localizar" runs the trips subsystem's find-schedule dialog; hidden while it is missing.
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Ties the button to the registration of the service, which is why navMestreLocalizarClick can
    // ask for the service without testing for it.
    VincularServico<TServicosViagem>(static_cast<QAbstractButton*>(navMestreLocalizar));

    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniConsultas = new QMenu(QStringLiteral("Consultas"), popMestre);
    mniConsultas->setObjectName(QStringLiteral("mniConsultas"));
    popMestre->insertMenu(mniSepAjuda, mniConsultas);
    mniConsHorarios = InserirItemAbridor(mniConsultas, nullptr, "mniConsHorarios", QStringLiteral("Horários"),
                                         QStringLiteral("AbrirConsHorarioRodoviario"));
    // With the widget context F5 acts only while the item's own widget has the focus. The menu can
    // show the key without claiming it for the whole form.
    mniConsHorarios->setShortcut(QKeySequence(Qt::Key_F5));
    mniConsHorarios->setShortcutContext(Qt::WidgetShortcut);
    mniViagensProgramadas = mniConsultas->addAction(QStringLiteral("Viagens programadas"));
    mniViagensProgramadas->setObjectName(QStringLiteral("mniViagensProgramadas"));
    KyConnect(mniViagensProgramadas, &QAction::triggered, this, [this] { mniViagensProgramadasClick(); });
    mniPassagens = mniConsultas->addAction(QStringLiteral("Passagens"));
    mniPassagens->setObjectName(QStringLiteral("mniPassagens"));
    KyConnect(mniPassagens, &QAction::triggered, this, [this] { mniPassagensClick(); });
    mniImprimir = AdicionarComandoMenu("mniImprimir", "Imprimir", [this] { mniImprimirClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    // Worked out at each opening of the menu, because the state of the main menu's item can change
    // while this form is open.
    connect(popMestre, &QMenu::aboutToShow, this, [this] { AjustarPassagens(); });

    CriarPaginaKmTempo();
    CriarPaginaItem();
    dsHorarioFrequencia = CriarDetalhe("HorarioFrequencia", dtsHorarioFrequencia, QStringLiteral("Horario_Id"));
    dsFrequenciaVigencia = CriarDetalhe("FrequenciaVigencia", dtsFrequenciaVigencia, QStringLiteral("Frequencia_Id"));
    // A validity row belongs to a frequency and not directly to the schedule, so its master is
    // moved from the schedule to the current frequency row, joined by Frequencia_Id.
    dsFrequenciaVigencia->setMasterSource(dtsHorarioFrequencia);
    dsFrequenciaVigencia->setMasterFields(QStringLiteral("Frequencia_Id"));
    dsHorarioData = CriarDetalhe("HorarioData", dtsHorarioData, QStringLiteral("Horario_Id"));
    dsHorarioParalisacao = CriarDetalhe("HorarioParalisacao", dtsHorarioParalisacao, QStringLiteral("Horario_Id"));
    dsHorarioSituacao = CriarDetalhe("HorarioSituacao", dtsHorarioSituacao, QStringLiteral("Horario_Id"));

    // The button set shared by the detail pages that are edited in their grid. The validity
    // navigator lists its own, without post and cancel, and the situation navigator has just
    // refresh, since its rows are added through "Nova".
    const TSet<TKywwNavButtonStyle> detalhe = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // Filled by the page builders through Into and used below to attach the extra buttons and the
    // validity handling. Nothing after the constructor needs them, so they are not members.
    TKywwDBNavigator* navFrequencia = nullptr;
    TKywwDBNavigator* navFrequenciaVigencia = nullptr;
    TKywwDBNavigator* navData = nullptr;
    TKywwDBNavigator* navParalisacao = nullptr;
    TKywwDBNavigator* navSituacao = nullptr;
    // clang-format off
    pagFrequencia = MontarPagina(this, {.Name = "pagFrequencia", .Title = "Frequências",
        .Subtitle = "Frequências para o horário e respectivas vigências.", .Source = dtsHorarioFrequencia,
        .Rows = {{.Kind = ckNavigator, .Name = "navFrequencia", .Buttons = detalhe, .Into = &navFrequencia},
                 {.Kind = ckGrid, .Name = "grdFrequencia", .Into = &grdFrequencia},
                 {.Kind = ckGroup, .Name = "grpFrequenciaVigencia", .Caption = "Vigências", .Rows = {
                     {.Kind = ckNavigator, .Name = "navFrequenciaVigencia",
                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh}, .Source = dtsFrequenciaVigencia,
                      .Into = &navFrequenciaVigencia},
                     {.Kind = ckGrid, .Name = "grdFrequenciaVigencia", .Lines = 6, .Source = dtsFrequenciaVigencia,
                      .Into = &grdFrequenciaVigencia}}}}});
    pagData = MontarPagina(this, {.Name = "pagData", .Title = "Datas", .Subtitle = "Frequência de datas alternadas.",
        .Source = dtsHorarioData,
        .Rows = {{.Kind = ckNavigator, .Name = "navData", .Buttons = detalhe, .Into = &navData},
                 {.Kind = ckGrid, .Name = "grdData", .Into = &grdData}}});
    pagParalisacao = MontarPagina(this, {.Name = "pagParalisacao", .Title = "Paralisações",
        .Subtitle = "Períodos de paralisação do horário.", .Source = dtsHorarioParalisacao,
        .Rows = {{.Kind = ckNavigator, .Name = "navParalisacao", .Buttons = detalhe, .Into = &navParalisacao},
                 {.Kind = ckGrid, .Name = "grdParalisacao", .Into = &grdParalisacao}}});
    // clang-format on
    CriarPaginaRestricao();
    CriarPaginaReaproveitamento();
    CriarPaginaCota();
    CriarPaginaCamaMotorista();
    CriarPaginaPoltronaEspecial();
    CriarPaginaVia();
    // clang-format off
    pagSituacao = MontarPagina(this, {.Name = "pagSituacao", .Title = "Situação", .Subtitle = "Situação do horário.",
        .Source = dtsHorarioSituacao,
        .Rows = {{.Kind = ckNavigator, .Name = "navSituacao", .Buttons = {nbsRefresh}, .Into = &navSituacao},
                 {.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao}}});
    // clang-format on
    grdSituacao->setReadOnly(true);

    navFrequenciaVerificar = BotaoNavegador(navFrequencia, {.Name = "navFrequenciaVerificar",
                                                            .Caption = "Verificar",
                                                            .Icon = QStyle::SP_FileDialogContentsView,
                                                            .BeforeRefresh = true,
                                                            .OnClick = [this] { navFrequenciaVerificarClick(); }});
    navDataFiltrar = BotaoNavegador(navData, {.Name = "navDataFiltrar",
                                              .Caption = "Filtrar",
                                              .Icon = QStyle::SP_FileDialogDetailedView,
                                              .BeforeRefresh = true,
                                              .OnClick = [this] { navDataFiltrarClick(); }});
    navDataPeriodo = BotaoNavegador(navData, {.Name = "navDataPeriodo",
                                              .Caption = "Período",
                                              .Icon = QStyle::SP_FileDialogNewFolder,
                                              .Hint = "Incluir período",
                                              .BeforeRefresh = true,
                                              .OnClick = [this] { navDataPeriodoClick(); }});
    navParalisacaoFiltrar = BotaoNavegador(navParalisacao, {.Name = "navParalisacaoFiltrar",
                                                            .Caption = "Filtrar",
                                                            .Icon = QStyle::SP_FileDialogDetailedView,
                                                            .BeforeRefresh = true,
                                                            .OnClick = [this] { navParalisacaoFiltrarClick(); }});
    navSituacaoNova = BotaoNavegador(navSituacao, {.Name = "navSituacaoNova",
                                                   .Caption = "Nova",
                                                   .Icon = QStyle::SP_FileIcon,
                                                   .BeforeRefresh = true,
                                                   .OnClick = [this] { navSituacaoNovaClick(); }});

    // Preparar later gives this object its checks and its follow-up after saving, so it has to
    // exist by the time FormCreate runs.
    FFrequencias =
        new TListaFrequencias(dsHorarioFrequencia, "HorarioFrequencia", "Horario_Id", MembroFrequenciaVigencia, this);
    // The schedule id and the confirmed flag are passed as functions because both change when the
    // user moves to another schedule; values taken here would stay those of the empty form.
    FVigenciaFrequencia = new TVigenciaHorario(
        MembroFrequenciaVigencia, dsFrequenciaVigencia, [this] { return HorarioAtual(); },
        [this] { return Confirmado(); }, this);
    FVigenciaFrequencia->Descrever();
    FVigenciaFrequencia->Ligar(grdFrequenciaVigencia, navFrequenciaVigencia);

    // Tab goes from column to column only while the grid's row is being edited.
    for (TKyDBGrid* g : {grdFrequencia, grdData, grdParalisacao, grdCamaMotorista, grdCamaMotoristaTrecho,
                         grdPoltronaEspecial, grdPoltronaEspecialNumero, grdVia}) {
        const auto tabulacao = [g] {
            // Looked up at each call and tested for null, as a grid may have no data source or no
            // dataset attached.
            const DataSet* ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
            g->SetOption(dgTabs, ds && ds->IsEditing());
        };
        // stateChange reports later changes only, so the starting state has to be set by hand.
        tabulacao();
        // The grid is the context object of the connection, so the handler is disconnected when
        // the grid is destroyed and does not run with a dangling pointer.
        connect(g->DataSource(), &DataSource::stateChange, g, tabulacao);
    }

    // The Insert key of the dates grid presses "Novo".
    grdData->OnKeyDown = [this](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Insert) {
            // A key set to 0 counts as handled, so the grid does not go on to apply its own action
            // for Insert.
            Key = 0;
            dsHorarioData->Append();
        }
    };
    grdSituacao->OnKeyDown = [this](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Insert) {
            Key = 0;
            // The click handler raises an error when no schedule is current, hence the guard
            // around a call made straight from a key event.
            KyGuarded([this] { navSituacaoNovaClick(); });
        }
    };
}

// Ties each page to its datasets, with a detail listed after its master, and states what happens
// to them as the user changes page. The main page has neither paOpen nor paClose: dsMestre has to
// stay open whichever page is shown, because the other pages depend on its current row.
void TFCadHorario::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagKmTempo, {dsHorarioKmTempo, dsHorarioKmTempoVigencia}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagItem, {dsHorarioItem, dsHorarioItemDetalhe}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagFrequencia, {dsHorarioFrequencia, dsFrequenciaVigencia}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagData, {dsHorarioData}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagParalisacao, {dsHorarioParalisacao}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagRestricao, {dsHorarioRestricao, dsHorarioRestricaoVigencia}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagReaproveitamento, {dsReaproveitamento}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagCota, {dsHorarioCota, dsHorarioCotaItem, dsHorarioCotaVigencia}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagCamaMotorista, {dsHorarioCamaMotorista, dsHorarioCamaMotoristaTrecho},
                    {paOpen, paClose, paPost});
    FPageLinks->Add(pagPoltronaEspecial, {dsHorarioPoltronaEspecial, dsHorarioPoltronaEspecialNumero},
                    {paOpen, paClose, paPost});
    FPageLinks->Add(pagVia, {dsHorarioVia}, {paOpen, paClose, paPost});
    // No paPost here, since the situation fields are all read-only and there is never an edit to
    // save.
    FPageLinks->Add(pagSituacao, {dsHorarioSituacao}, {paOpen, paClose});
    // Comes last because it opens dsMestre, whose events enable and disable pages that must be
    // linked by then.
    Preparar();
}

// Returns 0 when the dataset is closed or has no row. Several handlers compare the result with 0
// to refuse or skip work that needs an existing schedule.
int TFCadHorario::HorarioAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

bool TFCadHorario::Confirmado() const
{
    return RegistroConfirmado(*dsMestre);
}

QString TFCadHorario::LinhaTipo() const
{
    return LinhaTipoRegistro(*dsMestre);
}

// Describes the main dataset and then the details, hooks their events, and opens dsMestre at the
// very end. Opening it fires handlers that read fields by name, so the descriptions have to be
// complete before that.
void TFCadHorario::Preparar()
{
    using namespace cadHorario;
    TFBaseAssDBMap::Preparar();
    // For columns stored in the table on insert and on update, with history. Code fields such as
    // Linha_Codigo are typed by the user but do not carry these flags: what is stored is the id
    // that the code resolves to.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // The address of this object is bound into the text handlers of several fields, so it has to
    // live at least as long as the datasets do.
    TEvento& evento = GetEvento();
    // Adds the line-based handling to a section code field. The prefix must be the one used in the
    // names of the matching _Id, _Codigo and _Nome fields, for example SeccRef for SeccRef_Id.
    const auto secc = [this](TKyMetaFieldDef d, const char* prefixo) {
        return SeccionamentoDaLinha(std::move(d), dsMestre, prefixo);
    };

    // Static because the metadata receives a bare pointer to this text, which has to stay valid
    // after Preparar returns. The joins on the line and its two ends are LEFT JOINs, so a schedule
    // still appears when one of those rows is missing.
    static const QByteArray juncoes =
        "LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id "
        "LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id "
        "LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id "
        + JuncoesReferencia("Horario");
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Horario",
         .Joins = juncoes.constData(),
         .Filter = "Horario.Id IS NULL", .Order = "Linha.Codigo, Horario.Sentido, Horario.HoraSaida"},
        {
            {.FieldName = "Id", .Origin = "Horario.Id", .DataType = ftInteger, .DisplayLabel = "Código",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Linha_Id", .Origin = "Horario.Linha_Id", .DataType = ftInteger, .DisplayLabel = "Linha",
             .Flags = editado | ffRequired | ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .DisplayLabel = "Código da linha",
             .Flags = ffRequired, .OnSetText = [this](Field&, const QString& t) { Linha_CodigoSetText(t); }},
            {.FieldName = "Linha_Descricao", .Origin = "CONCAT(LinhaOrigem.Nome, ' x ', LinhaDestino.Nome)",
             .DataType = ftString, .DisplayLabel = "Linha", .Flags = ffReadOnly},
            {.FieldName = "Linha_Tipo", .Origin = "Linha.Tipo", .DataType = ftString, .DisplayLabel = "Tipo da linha",
             .Flags = ffReadOnly},
            CampoHora({.FieldName = "HoraSaida", .Origin = "Horario.HoraSaida", .DataType = ftTime,
                  .DisplayLabel = "Hora saída", .Flags = editado | ffRequired}),
            CampoHora({.FieldName = "HoraSaidaRef", .Origin = "Horario.HoraSaidaRef", .DataType = ftTime,
                  .DisplayLabel = "Hora saída ref.", .Flags = editado | ffRequired}),
            {.FieldName = "Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .DisplayLabel = "Sentido",
             .DefaultValue = "Ida", .Flags = editado | ffRequired},
            {.FieldName = "TipoVeiculo_Id", .Origin = "Horario.TipoVeiculo_Id", .DataType = ftInteger,
             .DisplayLabel = "Tipo veículo", .Flags = editado | ffRequired,
             .OnSetText = [this](Field&, const QString& t) { TipoVeiculo_IdSetText(t); }},
            {.FieldName = "TipoVeiculo_CodigoZVD", .Origin = "TipoVeiculo.CategoriaZVD", .DataType = ftString,
             .Flags = ffReadOnly | ffHide},
            {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
             .DisplayLabel = "Descrição do tipo de veículo", .Flags = ffReadOnly},
            {.FieldName = "CodigoServico", .Origin = "Horario.CodigoServico", .DataType = ftInteger,
             .DisplayLabel = "Serviço", .Flags = editado},
            CampoSimNao({.FieldName = "VendaPassagem", .Origin = "Horario.VendaPassagem", .DataType = ftInteger,
                    .DisplayLabel = "Venda?", .DefaultValue = 1, .Flags = editado | ffRequired}),
            CampoSimNao({.FieldName = "VendaMelhorIdade", .Origin = "Horario.VendaMelhorIdade", .DataType = ftInteger,
                    .DisplayLabel = "Venda melhor idade 50%?", .DefaultValue = 0, .Flags = editado | ffRequired}),
            CampoSimNao({.FieldName = "Intermediario", .Origin = "Horario.Intermediario", .DataType = ftInteger,
                    .DisplayLabel = "Intermediário?", .DefaultValue = 0, .Flags = editado | ffRequired}),
            CampoSimNao({.FieldName = "Convencional", .Origin = "Horario.Convencional", .DataType = ftInteger,
                    .DisplayLabel = "Convencional?", .DefaultValue = 0, .Flags = editado | ffRequired}),
            CampoSimNao({.FieldName = "EnviarMonitriip", .Origin = "Horario.EnviarMonitriip", .DataType = ftInteger,
                    .DisplayLabel = "Enviar Monitriip?", .DefaultValue = 0, .Flags = editado | ffRequired}),
            {.FieldName = "VizoPoltrona_Id", .Origin = "Horario.VizoPoltrona_Id", .DataType = ftInteger,
             .DisplayLabel = "Vizo de poltronas", .Flags = editado,
             .OnSetText = [this](Field&, const QString& t) {
                 // An emptied code clears the id, the description and the seat count together.
                 // Clearing the id alone would leave the old description on the screen beside it.
                 if (t.trimmed().isEmpty()) {
                     for (const char* campo : {"VizoPoltrona_Id", "VizoPoltrona_Descricao", "VizoPoltrona_Poltronas"})
                         dsMestre->ForceValue(QLatin1String(campo), Variant::null());
                     // Called on both ways out of this handler, as the vizo decides whether the
                     // multiple-fares box can be edited.
                     AjustarCampos();
                     return;
                 }
                 GetEvento().VizoPoltronaSetText(*dsMestre, QStringLiteral("VizoPoltrona_Id"),
                                                 QStringLiteral("VizoPoltrona_Descricao"),
                                                 QStringLiteral("VizoPoltrona_Poltronas"), t);
                 AjustarCampos();
             }},
            {.FieldName = "VizoPoltrona_Descricao", .Origin = "VizoPoltrona.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição do vizo", .Flags = ffReadOnly},
            {.FieldName = "VizoPoltrona_Poltronas",
             .Origin = "(SELECT COUNT(*) FROM VizoPoltronaItem WHERE VizoPoltronaItem.VizoPoltrona_Id = Horario.VizoPoltrona_Id)",
             .DataType = ftInteger, .DisplayLabel = "Poltronas", .Flags = ffReadOnly},
            CampoSimNao({.FieldName = "VendaMultiplasTarifas", .Origin = "Horario.VendaMultiplasTarifas", .DataType = ftInteger,
                    .DisplayLabel = "Venda em múltiplas tarifas?", .DefaultValue = 0, .Flags = editado | ffRequired}),
            {.FieldName = "GerarViagemAutomatico", .Origin = "Horario.GerarViagemAutomatico", .DataType = ftInteger,
             .DisplayLabel = "Gerar viagem automaticamente", .DefaultValue = 0, .Flags = editado | ffRequired},
            {.FieldName = "SeccRef_Id", .Origin = "Horario.Seccionamento_Id_Referencia", .DataType = ftInteger,
             .DisplayLabel = "Secc. referência", .Flags = editado | ffRequired | ffHide},
            secc({.FieldName = "SeccRef_Codigo", .Origin = "SeccRef.Codigo", .DataType = ftString,
                  .DisplayLabel = "Secc. referência", .Flags = ffRequired}, "SeccRef"),
            {.FieldName = "SeccRef_Nome", .Origin = "SeccRef.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "SeccRefInicial_Id", .Origin = "Horario.Seccionamento_Id_ReferenciaInicial",
             .DataType = ftInteger, .Flags = editado | ffHide},
            secc({.FieldName = "SeccRefInicial_Codigo", .Origin = "SeccRefInicial.Codigo", .DataType = ftString,
                  .DisplayLabel = "Secc. ref. comercial inicial", .Flags = 0}, "SeccRefInicial"),
            {.FieldName = "SeccRefInicial_Nome", .Origin = "SeccRefInicial.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "SeccRefFinal_Id", .Origin = "Horario.Seccionamento_Id_ReferenciaFinal", .DataType = ftInteger,
             .Flags = editado | ffHide},
            secc({.FieldName = "SeccRefFinal_Codigo", .Origin = "SeccRefFinal.Codigo", .DataType = ftString,
                  .DisplayLabel = "Secc. ref. comercial final", .Flags = 0}, "SeccRefFinal"),
            {.FieldName = "SeccRefFinal_Nome", .Origin = "SeccRefFinal.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "SeccKmOpInicial_Id", .Origin = "Horario.Seccionamento_Id_KmOpInicial", .DataType = ftInteger,
             .Flags = editado | ffHide},
            secc({.FieldName = "SeccKmOpInicial_Codigo", .Origin = "SeccKmOpInicial.Codigo", .DataType = ftString,
                  .DisplayLabel = "Secc. ref. operacional inicial", .Flags = 0}, "SeccKmOpInicial"),
            {.FieldName = "SeccKmOpInicial_Nome", .Origin = "SeccKmOpInicial.Nome", .DataType = ftString,
             .Flags = ffReadOnly},
            {.FieldName = "SeccKmOpFinal_Id", .Origin = "Horario.Seccionamento_Id_KmOpFinal", .DataType = ftInteger,
             .Flags = editado | ffHide},
            secc({.FieldName = "SeccKmOpFinal_Codigo", .Origin = "SeccKmOpFinal.Codigo", .DataType = ftString,
                  .DisplayLabel = "Secc. ref. operacional final", .Flags = 0}, "SeccKmOpFinal"),
            {.FieldName = "SeccKmOpFinal_Nome", .Origin = "SeccKmOpFinal.Nome", .DataType = ftString, .Flags = ffReadOnly},
            CampoSimNao({.FieldName = "Confirmado", .Origin = "Horario.Confirmado", .DataType = ftInteger,
                    .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = editado | ffReadOnly}),
            {.FieldName = "Situacao",
             .Origin = "(SELECT HorarioSituacao.Situacao FROM HorarioSituacao WHERE HorarioSituacao.Horario_Id = Horario.Id"
                       " ORDER BY HorarioSituacao.Id DESC LIMIT 1)",
             .DataType = ftString, .DisplayLabel = "Situação", .Flags = ffReadOnly},
            {.FieldName = "ExpirarReserva", .Origin = "Horario.ExpirarReserva", .DataType = ftInteger,
             .DisplayLabel = "Tempo mínimo para expirar reservas", .DefaultValue = 0, .Flags = editado | ffRequired,
             .OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::MinutoSetText, &evento)},
            {.FieldName = "AproveitamentoSimultaneo", .Origin = "Horario.AproveitamentoSimultaneo", .DataType = ftInteger,
             .DisplayLabel = "Aproveitamento simultâneo", .DefaultValue = 0, .Flags = editado | ffRequired},
        });
    // clang-format on
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificarSalvarMestre(); });
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        // Reads the row again before testing it, so a confirmation made elsewhere after the row
        // was loaded also stops the deletion.
        dsMestre->RefreshRecord();
        if (Confirmado())
            RaiseError(QStringLiteral("Este registro já foi confirmado."));
    });
    // Deletes the children just ahead of the schedule's own row and over the same connection, so
    // they do not remain pointing at a schedule that is gone.
    FEventos.Ligar(dsMestre->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirFilhosHorario(*dsMestre->Connection(), HorarioAtual());
    });
    FEventos.Ligar(dsMestre->AfterUpdate, [this](DataSet&, TUpdateKind kind) { DepoisGravarMestre(kind); });
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        // The multiple-fares flag and the first situation were written beside the post.
        dsMestre->RefreshRecord();
        // Comes after the refresh so that pages and fields follow the stored values and not those
        // that were on the screen before the post.
        HabilitarPaginas();
        AjustarCampos();
    });
    // Another row can have another line type and another confirmation state, so pages and fields
    // are both worked out again.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) {
        HabilitarPaginas();
        AjustarCampos();
    });
    FEventos.Ligar(dsMestre->AfterOpen, [this](DataSet&) { AjustarCampos(); });

    // Weekly frequencies: the eight rules live in the shared Frequencia row written beside the link;
    // the holiday rule is typed as one of its three words.
    FFrequencias->Descrever([](Field& f, const QString& t) {
        // Empty text clears the rule. Otherwise one of the three words is accepted in any mix of
        // capitals, so "incluir" passes as "Incluir" does, and anything else raises an error on
        // the field.
        const QString texto = t.trimmed();
        if (texto.isEmpty()) {
            f.Clear();
            return;
        }
        for (const char* regra : {"Incluir", "Excluir", "Ignorar"})
            if (texto.compare(QLatin1String(regra), Qt::CaseInsensitive) == 0) {
                f.setAsString(texto);
                return;
            }
        RaiseFieldErrorFmt(&f, SMsgValorInvalido, {f.DisplayLabel()});
    });
    FFrequencias->VerificarMembro = [this] { VerificarSalvarFrequencia(); };
    // An unconfirmed schedule is not yet available for sale, so a change to its frequencies leaves
    // the cache alone. The same condition guards dates and stoppages below.
    FFrequencias->DepoisGravar = [this] {
        if (Confirmado())
            DM->InvalidarHorarioCache();
    };
    FFrequencias->Ligar(grdFrequencia, dsFrequenciaVigencia);

    // clang-format off
    dsHorarioData->Metadata().Describe({.TableName = "HorarioData", .Order = "HorarioData.DataSaida"}, {
        {.FieldName = "Id", .Origin = "HorarioData.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioData.Horario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        CampoData({.FieldName = "DataSaida", .Origin = "HorarioData.DataSaida", .DataType = ftDate,
              .DisplayLabel = "Data de saída", .DisplayWidth = 15, .Flags = editado | ffRequired}),
        {.FieldName = "Obs", .Origin = "HorarioData.Obs", .DataType = ftString, .Size = 255, .DisplayLabel = "Motivo",
         .DisplayWidth = 85, .Flags = editado | ffRequired},
    });
    // Horario_Id carries the insert flag alone, here and in the dates above: a row is bound to its
    // schedule when it is created, and an edit does not move it to another.
    dsHorarioParalisacao->Metadata().Describe({.TableName = "HorarioParalisacao", .Order = "HorarioParalisacao.DataInicial"}, {
        {.FieldName = "Id", .Origin = "HorarioParalisacao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioParalisacao.Horario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        CampoData({.FieldName = "DataInicial", .Origin = "HorarioParalisacao.DataInicial", .DataType = ftDate,
              .DisplayLabel = "Data inicial", .DisplayWidth = 12, .Flags = editado | ffRequired}),
        CampoData({.FieldName = "DataFinal", .Origin = "HorarioParalisacao.DataFinal", .DataType = ftDate,
              .DisplayLabel = "Data final", .DisplayWidth = 12, .Flags = editado | ffRequired}),
        {.FieldName = "Obs", .Origin = "HorarioParalisacao.Obs", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Motivo", .DisplayWidth = 75, .Flags = editado | ffRequired},
    });
    // The 15 newest situations, oldest first; the current one is the last.
    dsHorarioSituacao->Metadata().Describe({.TableName = "HorarioSituacao",
        .Joins = "JOIN Usuarios ON Usuarios.IdUser = HorarioSituacao.Usuario_Id",
        .ConstFilter = "(SELECT COUNT(*) FROM HorarioSituacao AS Posterior"
                       " WHERE Posterior.Horario_Id = HorarioSituacao.Horario_Id"
                       " AND Posterior.Id > HorarioSituacao.Id) < 15",
        .Order = "HorarioSituacao.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioSituacao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioSituacao.Horario_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Situacao", .Origin = "HorarioSituacao.Situacao", .DataType = ftString,
         .DisplayLabel = "Situação", .DisplayWidth = 15, .Flags = ffReadOnly},
        {.FieldName = "DataSituacao", .Origin = "HorarioSituacao.DataSituacao", .DataType = ftDate,
         .DisplayLabel = "Data", .DisplayWidth = 10, .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
        {.FieldName = "HoraSituacao", .Origin = "HorarioSituacao.HoraSituacao", .DataType = ftTime,
         .DisplayLabel = "Hora", .DisplayWidth = 10, .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento)},
        {.FieldName = "Usuario", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Obs", .Origin = "HorarioSituacao.Obs", .DataType = ftString, .DisplayLabel = "Observação",
         .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "TipoBloqueio", .Origin = "HorarioSituacao.TipoBloqueio", .DataType = ftString,
         .DisplayLabel = "Tipo de bloqueio", .DisplayWidth = 10, .Flags = ffReadOnly},
    });
    // clang-format on
    dsHorarioSituacao->AfterOpen = [this](DataSet&) { dsHorarioSituacao->Last(); };
    // The remaining detail pages are prepared before dsMestre is opened, for the same reason as
    // those above: its first events must find each page ready.
    PrepararKmTempo();
    PrepararItem();
    PrepararRestricao();
    PrepararCota();
    PrepararReaproveitamento();
    PrepararCamaMotorista();
    PrepararPoltronaEspecial();
    PrepararVia();

    // Hooked to AfterUpdate and not to BeforePost, so the cache is dropped after the row has been
    // written. Dropped earlier, it could be filled again with the old rows.
    const auto cache = [this](DataSet&, TUpdateKind) {
        if (Confirmado())
            DM->InvalidarHorarioCache();
    };
    dsHorarioData->AfterUpdate = cache;
    dsHorarioParalisacao->AfterUpdate = cache;
    // A stoppage of a single day is accepted, as only a final date before the initial one is
    // refused. A missing date passes this test and is left to the required flag of its field.
    dsHorarioParalisacao->BeforePost = [this](DataSet&) {
        Field& inicio = dsHorarioParalisacao->FieldByName(QStringLiteral("DataInicial"));
        Field& fim = dsHorarioParalisacao->FieldByName(QStringLiteral("DataFinal"));
        if (!inicio.IsNull() && !fim.IsNull() && fim.AsDateTime() < inicio.AsDateTime())
            RaiseFieldError(&inicio, QStringLiteral("Período inválido."));
    };

    // The initial filter, Horario.Id IS NULL, matches no stored schedule, so the form opens empty
    // and waits for a search or an insert.
    dsMestre->Open();
}

// The base settles the pages first and this override then only switches some off; it never
// switches one on, so the order of the two steps matters. A line of type Encomenda loses six pages
// and one of type Fretamento five, the restrictions page being the difference.
void TFCadHorario::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    const QString tipo = LinhaTipo();
    if (tipo == cadHorario::SEncomenda || tipo == cadHorario::SFretamento) {
        pagData->setPageEnabled(false);
        pagParalisacao->setPageEnabled(false);
        pagCota->setPageEnabled(false);
        pagCamaMotorista->setPageEnabled(false);
        pagPoltronaEspecial->setPageEnabled(false);
    }
    if (tipo == cadHorario::SEncomenda)
        pagRestricao->setPageEnabled(false);
    // This page depends on a right of the user as well as on the line type, so the right is tested
    // whatever the type is.
    if (!DM->ActionList.Permitido("actPermitirBloquearPoltronaCamaMotorista"))
        pagCamaMotorista->setPageEnabled(false);
}

// Entering or leaving an edit or an insert changes what can be typed even though the cursor has
// not moved, a case that AfterScroll does not cover.
void TFCadHorario::dtsMestreStateChange()
{
    TFBaseAssDBMap::dtsMestreStateChange();
    AjustarCampos();
}

void TFCadHorario::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Each entry shows the last 30 days on, replacing what "Filtrar" chose.
    if (ToPage == pagData) {
        // The dataset is closed while its filter changes, and the base call at the end opens it
        // again through the page's paOpen link. The filter therefore has to be in place before
        // that call.
        dsHorarioData->Close();
        dsHorarioData->Metadata().setFilter(QStringLiteral("HorarioData.DataSaida >= CURRENT_DATE - INTERVAL 30 DAY"));
    } else if (ToPage == pagParalisacao) {
        // Tests the final date, so a stoppage that began 90 days ago and ends tomorrow is still
        // listed, while one that ended 31 days ago is not.
        dsHorarioParalisacao->Close();
        dsHorarioParalisacao->Metadata().setFilter(
            QStringLiteral("HorarioParalisacao.DataFinal >= CURRENT_DATE - INTERVAL 30 DAY"));
    }
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
}

// The one routine that opens or locks the controls of the main page. It is called after opening,
// moving, saving, a change of state and a change of line or vizo, and it works everything out from
// the current row, keeping nothing between calls.
void TFCadHorario::AjustarCampos()
{
    using namespace cadHorario;
    // It can be reached before the page is built or while the dataset is closed; there is nothing
    // to adjust then, and reading the fields would fail.
    if (!edtLinha_Codigo || !dsMestre->Active())
        return;
    // A row being inserted counts as current even when the dataset holds no other. Without a
    // current row each value below falls back to false or 0, and no field is read.
    const bool atual = !dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert;
    const bool confirmado = atual && dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() == 1;
    const bool encomenda = atual && LinhaTipo() == SEncomenda;
    const bool temLinha = atual && !dsMestre->FieldByName(QStringLiteral("Linha_Codigo")).AsString().isEmpty();
    // Confirmation closes the line, the departure time and the direction for good on this page.
    // The search button is hidden along with the editor, so that no active button stays beside a
    // locked field.
    ControleEditavel(edtLinha_Codigo, !confirmado);
    edtLinha_Codigo->Button()->setVisible(!confirmado);
    ControleEditavel(edtHoraSaida, !confirmado);
    ControleEditavel(cbxSentido, !confirmado);
    // The reference time is the exception: a user with the right can still change it after
    // confirmation.
    ControleEditavel(edtHoraSaidaRef, !confirmado || DM->ActionList.Permitido("actPermiteAlterarHoraSaidaRef"));
    // The vehicle type is checked against the line, so it stays closed until a line has been
    // chosen.
    ControleEditavel(edtTipoVeiculo_Id, temLinha);
    edtTipoVeiculo_Id->Button()->setVisible(temLinha);
    // Fits VerificarSalvarMestre, which does not require a vizo for a line of type Encomenda.
    ControleEditavel(edtVizoPoltrona_Id, !encomenda);
    edtVizoPoltrona_Id->Button()->setVisible(!encomenda);
    ControleEditavel(cbxVendaPassagem, !encomenda);
    ControleEditavel(cbxIntermediario, !encomenda);
    ControleEditavel(cbxEnviarMonitriip, DM->ActionList.Permitido("actPermitirAlterarOpcaoEnviarMonitriip"));
    // A null vizo reads as 0, and the test for a positive id then skips the lookup.
    // DepoisGravarMestre applies the same lookup when saving, so the two should be changed
    // together.
    const int vizo = atual ? dsMestre->FieldByName(QStringLiteral("VizoPoltrona_Id")).AsInteger() : 0;
    ControleEditavel(cbxVendaMultiplasTarifas, vizo > 0 && DM->VerificarTipoVeiculoMisto(vizo));
}

void TFCadHorario::AjustarPassagens()
{
    // The tickets item follows the main menu's "Passagens do horário" (its right).
    QAction* principal = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniConsPasHorario")) : nullptr;
    // Without a registered service the item is hidden whatever the main menu says, as there would
    // be nothing to open.
    const bool registrado = TServico<TAbrirPassagensHorario>::Registrado();
    const bool visivel = registrado && principal && principal->isVisible();
    mniPassagens->setVisible(visivel);
    // visivel can be true only when principal is not null, and being tested first it keeps the
    // call to isEnabled from using a null pointer.
    mniPassagens->setEnabled(visivel && principal->isEnabled());
}

// Runs when a line code is typed. It resolves the code into id, code and description and then
// hands over to DepoisDaLinha, which the search button uses as well.
void TFCadHorario::Linha_CodigoSetText(const QString& Text)
{
    const QString texto = Text.trimmed();
    const QString atual = dsMestre->FieldByName(QStringLiteral("Linha_Codigo")).AsString();
    const bool digitos =
        !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
    // Retyping the same line is no change: "123" becomes "00123" and equals the stored code.
    // Leaving here also spares a schedule that already has sections the error below when its line
    // was not really altered.
    if (texto == atual || (digitos && StrZero(texto, 5) == atual))
        return;
    const int horario = HorarioAtual();
    // A new schedule has no id and one without a line has nothing to protect, so the query for
    // existing sections runs only when both are present.
    if (horario > 0 && !dsMestre->FieldByName(QStringLiteral("Linha_Id")).IsNull()
        && HorarioTemSeccionamentos(*dsMestre->Connection(), horario))
        RaiseError(cadHorario::SMsgLinhaComSeccionamentos);
    GetEvento().LinhaSetText(*dsMestre, QStringLiteral("Linha_Id"), QStringLiteral("Linha_Codigo"),
                             QStringLiteral("Linha_Descricao"), Text);
    DepoisDaLinha();
}

// What must follow a change of line, whether it was typed or picked. The line type is written
// first, because HabilitarPaginas and AjustarCampos both read it.
void TFCadHorario::DepoisDaLinha()
{
    GravarTipoLinha(*dsMestre, "Intermediario");
    const Field& linha = dsMestre->FieldByName(QStringLiteral("Linha_Id"));
    if (!linha.IsNull()) {
        SqlConnection& c = *dsMestre->Connection();
        const Field& tipoVeiculo = dsMestre->FieldByName(QStringLiteral("TipoVeiculo_Id"));
        // A vehicle type that does not belong to the new line is cleared together with its
        // category and description. The field is required, so the user has to choose another
        // before the schedule can be saved.
        if (!tipoVeiculo.IsNull() && !TipoVeiculoDaLinha(c, linha.AsInteger(), tipoVeiculo.AsInteger()))
            for (const char* campo : {"TipoVeiculo_Id", "TipoVeiculo_CodigoZVD", "TipoVeiculo_Descricao"})
                dsMestre->ForceValue(QLatin1String(campo), Variant::null());
    }
    HabilitarPaginas();
    AjustarCampos();
}

void TFCadHorario::TipoVeiculo_IdSetText(const QString& Text)
{
    TipoVeiculoLinhaSetText(*dsMestre, Confirmado(), Text);
}

// Runs before each post of the main row. A check that fails raises an error, which stops the post,
// so the user sees the first problem and not a list of them.
void TFCadHorario::VerificarSalvarMestre()
{
    using namespace cadHorario;
    Field& expirar = dsMestre->FieldByName(QStringLiteral("ExpirarReserva"));
    // Zero is accepted and a negative time is not. A null value is left to the required flag of
    // the field.
    if (!expirar.IsNull() && expirar.AsInteger() < 0)
        RaiseFieldErrorFmt(&expirar, SMsgValorInvalido, {expirar.DisplayLabel()});
    // The vizo is mandatory for two line types only, so the requirement cannot be a fixed flag in
    // the field description and has to be tested here.
    const QString tipo = LinhaTipo();
    if ((tipo == SRodoviario || tipo == SFretamento)
        && dsMestre->FieldByName(QStringLiteral("VizoPoltrona_Id")).IsNull())
        RaiseControlErrorFmt(edtVizoPoltrona_Id, SMsgCampoEmBranco, {QStringLiteral("Vizo de poltronas")});
    // The category comes with the vehicle type and not from the user. This is one reason why the
    // category has to be cleared whenever the type is.
    if (dsMestre->FieldByName(QStringLiteral("VendaMelhorIdade")).AsInteger() == 1) {
        const QString categoria = dsMestre->FieldByName(QStringLiteral("TipoVeiculo_CodigoZVD")).AsString();
        if (DM->CategoriaNaoPermitidaIdosoMelhorIdade(categoria))
            RaiseErrorFmt(QStringLiteral("Operação não permitida.\rA liberação do \"Melhor idade\" não é permitida"
                                         " para categoria '%s'"),
                          {Variant(categoria)});
    }
    // The commercial pair and the operational pair are checked independently of each other.
    VerificarSeccionamentosReferencia(*dsMestre, "SeccRefInicial", "SeccRefFinal", true);
    VerificarSeccionamentosReferencia(*dsMestre, "SeccKmOpInicial", "SeccKmOpFinal", false);
}

// Follows the write of the main row with the changes that go straight to the tables. The dataset
// does not know of them, which is why AfterPost reads the row again.
void TFCadHorario::DepoisGravarMestre(int Kind)
{
    SqlConnection& c = *dsMestre->Connection();
    const int id = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    if (Kind != ukDelete) {
        const int vizo = dsMestre->FieldByName(QStringLiteral("VizoPoltrona_Id")).AsInteger();
        // Resets the flag when the saved vizo does not allow multiple fares. It matters when the
        // user answered "Sim" and then changed the vizo: the box gets locked, but the value 1
        // would still have been posted with the row.
        if (!DM->VerificarTipoVeiculoMisto(vizo))
            KyExecSQL(c, QStringLiteral("UPDATE Horario SET VendaMultiplasTarifas = :Valor WHERE Id = :Id"),
                      {{"Valor", 0}, {"Id", id}});
    }
    // A new schedule receives its first situation, "Normal", with no block type and "Sistema" as
    // its remark. It starts unconfirmed, so the cache is touched only in the other branch.
    if (Kind == ukInsert)
        IncluirSituacaoHorario(c, id, QStringLiteral("Normal"), QString(), QStringLiteral("Sistema"),
                               GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
    else if (dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() == 1)
        DM->InvalidarHorarioCache();
}

// Writes for the current schedule in the name of the session's user. It goes past the datasets, so
// the list and the Situacao field show the new situation only after a refresh, as
// navSituacaoNovaClick does.
void TFCadHorario::IncluirSituacao(const QString& Situacao, const QString& TipoBloqueio, const QString& Obs)
{
    IncluirSituacaoHorario(*dsMestre->Connection(), HorarioAtual(), Situacao, TipoBloqueio, Obs,
                           GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
}

// Confirms the current schedule in four steps: save, check, ask, then check again and write in one
// transaction. The error raised by a failed check ends the method before anything is confirmed.
void TFCadHorario::mniConfirmarClick()
{
    // Pending edits are saved first, because the checks read the schedule through the connection
    // and would otherwise judge the old values.
    VerificarSalvar();
    SqlConnection& c = *dsMestre->Connection();
    // This first check spares the user the question when the schedule cannot be confirmed anyway.
    // The question itself has "No" as its default button.
    VerificarConfirmacaoHorario(c, HorarioAtual());
    if (MessageDlgDef(cadHorario::SMsgConfirmar, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // Kept apart from the dataset so that the write and the read back refer to the same schedule,
    // even if the connection drops in between.
    const int horario = HorarioAtual();
    // The checks again, on the locked row, in the write's own transaction. A COMMIT whose answer
    // was lost may have confirmed the schedule all the same: read back, it is done.
    KyWriteConfirmingCommit(
        c,
        [&] {
            VerificarConfirmacaoHorario(c, horario);
            // Confirmado is read-only for the user and gets its value 1 here.
            dsMestre->PostValue(QStringLiteral("Confirmado"), Variant(1));
        },
        [&] {
            return KyScalar(c, QStringLiteral("SELECT Confirmado FROM Horario WHERE Id = :Id"), {{"Id", horario}})
                       .toInt()
                   == 1;
        });
    // Dropped without asking Confirmado(): the confirmation has just made the schedule available
    // for sale, so what the cache holds no longer matches.
    DM->InvalidarHorarioCache();
    // The fields follow the confirmed schedule also when the connection went after the commit.
    KyReconnectOnce(DM->Connection, [this] { AjustarCampos(); });
}

void TFCadHorario::mniViagensProgramadasClick()
{
    const int horario = HorarioAtual();
    if (horario == 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    TKyDateRangeDlg dlg;
    // Both ends start filled, from today to the same day next month. addMonths shortens the day
    // where it has to, so 31 January leads to the last day of February.
    const QDate hoje = QDate::currentDate();
    dlg.setFromDate(TDateTime::fromQDate(hoje));
    dlg.setToDate(TDateTime::fromQDate(hoje.addMonths(1)));
    dlg.setFromIsNull(false);
    dlg.setToIsNull(false);
    if (!dlg.Execute())
        return;
    // Both dates are bound as plain dates, and BETWEEN includes the first and the last day of the
    // period.
    auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT Viagem.Id, Viagem.Tipo, Viagem.DataSaida, Viagem.HoraSaida,
               Viagem.VizoViagem, IF(Viagem.Confirmado, 'Sim', 'Não') AS Confirmado
          FROM Viagem
         WHERE Viagem.Horario_Id = :Horario_Id AND Viagem.DataSaida BETWEEN :DataInicial AND :DataFinal
         ORDER BY Viagem.DataSaida, Viagem.HoraSaida)"),
                         {{"Horario_Id", horario},
                          {"DataInicial", Variant(dlg.FromDate()), ftDate},
                          {"DataFinal", Variant(dlg.ToDate()), ftDate}});
    // Ends the method with a message, so the result window is not opened with nothing in it.
    if (q->IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));
    SetFieldDisplay(*q, QStringLiteral("Id"), QStringLiteral("Id"), 8, QString());
    SetFieldDisplay(*q, QStringLiteral("Tipo"), QStringLiteral("Tipo"), 12, QString());
    SetFieldDisplay(*q, QStringLiteral("DataSaida"), QStringLiteral("Data da saída"), 10, QString());
    SetFieldDisplay(*q, QStringLiteral("HoraSaida"), QStringLiteral("Hora da saída"), 5, QStringLiteral("hh:nn"));
    SetFieldDisplay(*q, QStringLiteral("VizoViagem"), QStringLiteral("Nº do vizo"), 10, QString());
    SetFieldDisplay(*q, QStringLiteral("Confirmado"), QStringLiteral("Confirmada?"), 3, QString());
    // The window borrows the query through get(); q remains its owner and frees it when the method
    // ends.
    ConsultaDlg(q.get(), 500, 400, QStringLiteral("Viagens"),
                QStringLiteral("Viagens do horário selecionado programadas para o período de ")
                    + DateToStr(dlg.FromDate()) + QStringLiteral(" até ") + DateToStr(dlg.ToDate())
                    + QStringLiteral("."));
}

void TFCadHorario::mniPassagensClick()
{
    // Worked out again here, because the handler may be reached without the menu having just been
    // opened. The test that follows also makes sure that the service is registered before Obter
    // asks for it.
    AjustarPassagens();
    if (!mniPassagens->isVisible() || !mniPassagens->isEnabled() || HorarioAtual() == 0)
        return;
    TServico<TAbrirPassagensHorario>::Obter().Abrir(dsMestre->FieldByName(QStringLiteral("Linha_Codigo")).AsString(),
                                                    DateToStr(TDateTime::today()),
                                                    dsMestre->FieldByName(QStringLiteral("HoraSaida")).DisplayText(),
                                                    dsMestre->FieldByName(QStringLiteral("Sentido")).AsString());
}

void TFCadHorario::navMestreLocalizarClick()
{
    THorario h;
    // Giving up the search leaves the current filter and row alone. A found schedule replaces the
    // filter with its id, so the form then shows that one row.
    if (!TServico<TServicosViagem>::Obter().LocalizarHorario(h, QString()))
        return;
    Filtrar(dsMestre, QStringLiteral("Horario.Id = ") + QString::number(h.Id));
}

void TFCadHorario::edtLinha_CodigoButtonClick()
{
    // AjustarCampos hides the button when the field is locked; this test also covers a click that
    // arrives some other way.
    if (edtLinha_Codigo->ReadOnly())
        return;
    // The same bar as for a typed code in Linha_CodigoSetText, applied before the search opens so
    // that the user does not pick a line that would then be refused.
    const int horario = HorarioAtual();
    if (horario > 0 && !dsMestre->FieldByName(QStringLiteral("Linha_Id")).IsNull()
        && HorarioTemSeccionamentos(*dsMestre->Connection(), horario))
        RaiseError(cadHorario::SMsgLinhaComSeccionamentos);
    // The follow-up runs only when a line was chosen, as a cancelled search has changed nothing.
    if (BuscarLinha(*dsMestre))
        DepoisDaLinha();
}

void TFCadHorario::edtTipoVeiculo_IdButtonClick()
{
    if (edtTipoVeiculo_Id->ReadOnly())
        return;
    BuscarTipoVeiculoLinha(*dsMestre, Confirmado());
}

void TFCadHorario::edtVizoPoltrona_IdButtonClick()
{
    if (edtVizoPoltrona_Id->ReadOnly())
        return;
    // The seat count comes with the chosen vizo, but whether multiple fares can be edited has to
    // be worked out again.
    if (BuscarVizoPoltrona(*dsMestre))
        AjustarCampos();
}

// Checks the frequency row about to be saved. A row being inserted has no stored id yet, so 0 goes
// in its place, while an edited row passes its own; the rule itself is taken from FFrequencias.
void TFCadHorario::VerificarSalvarFrequencia()
{
    VerificarFrequencia(*dsHorarioFrequencia->Connection(), HorarioAtual(),
                        dsHorarioFrequencia->State() == TDataSetState::dsInsert
                            ? 0
                            : dsHorarioFrequencia->FieldByName(QStringLiteral("Id")).AsInteger(),
                        FFrequencias->Regra());
}

void TFCadHorario::navSituacaoNovaClick()
{
    if (HorarioAtual() == 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    if (!AbrirHorarioSituacao(this))
        return;
    // The page's dataset may still be closed, for instance when the situation page has not been
    // shown yet.
    if (!dsHorarioSituacao->Active())
        dsHorarioSituacao->Open();
    // The new situation was written outside this dataset, so the rows are read again. They are
    // ordered by id, which makes the last one the newest, and the main row is refreshed because
    // its Situacao field is a subquery over the same table.
    dsHorarioSituacao->RefreshAll();
    dsHorarioSituacao->Last();
    dsMestre->RefreshRecord();
}

void TFCadHorario::navFrequenciaVerificarClick()
{
    AbrirVerificarFrequencia(HorarioAtual());
}

void TFCadHorario::navDataFiltrarClick()
{
    TDateTime inicio = TDateTime::today();
    TDateTime fim = TDateTime::today();
    if (!TKyDateRangeDlg::ClassExecute(inicio, fim))
        return;
    // Both days are included. The filter is plain SQL text, so the dates are converted with
    // DateToSQL instead of being bound as parameters.
    Filtrar(dsHorarioData, QStringLiteral("HorarioData.DataSaida BETWEEN ") + DateToSQL(inicio, true)
                               + QStringLiteral(" AND ") + DateToSQL(fim, true));
}

void TFCadHorario::navParalisacaoFiltrarClick()
{
    TDateTime inicio = TDateTime::today();
    TDateTime fim = TDateTime::today();
    if (!TKyDateRangeDlg::ClassExecute(inicio, fim))
        return;
    // One parenthesised condition: the stoppages that overlap the period, of this schedule only.
    const QString i = DateToSQL(inicio, true);
    const QString f = DateToSQL(fim, true);
    // Four tests are needed to catch every overlap. For a period from day 10 to day 20, a stoppage
    // from 5 to 12 matches by its end, one from 18 to 25 by its start, and one from 5 to 25
    // because it contains the period; one from 1 to 9 matches none. Each marker occurs several
    // times, and arg() fills every occurrence.
    Filtrar(dsHorarioParalisacao,
            QStringLiteral("(HorarioParalisacao.DataInicial BETWEEN %1 AND %2"
                           " OR HorarioParalisacao.DataFinal BETWEEN %1 AND %2"
                           " OR %1 BETWEEN HorarioParalisacao.DataInicial AND HorarioParalisacao.DataFinal"
                           " OR %2 BETWEEN HorarioParalisacao.DataInicial AND HorarioParalisacao.DataFinal)")
                .arg(i, f));
}

// Adds one date row for each day of a period, all with the same reason. The period and the reason
// are both asked for before any row is created, so giving up in either dialog adds nothing.
void TFCadHorario::navDataPeriodoClick()
{
    // An edit left open in the dates grid is saved first, because the loop below starts with an
    // Append on the same dataset.
    SalvarTudo({dsHorarioData});
    TKyDateRangeDlg periodo;
    // The limit is tested again after the dialog closes, counting both ends. From day 1 to day 10
    // the difference is 9 and the count 10, which passes; from day 1 to day 11 the count is 11,
    // which is refused.
    periodo.setMaxDays(10);
    periodo.setFromDate(TDateTime::today());
    periodo.setFromIsNull(false);
    if (!periodo.Execute())
        return;
    // The dialog measures the days between the two dates; the period counts both of them.
    if (periodo.FromDate().toQDate().daysTo(periodo.ToDate().toQDate()) + 1 > periodo.MaxDays())
        RaiseErrorFmt(QStringLiteral("Informe um período com no máximo %d dias."), {Variant(periodo.MaxDays())});
    // The label and the maximum length come from the field itself, so a reason accepted by the
    // dialog also fits the column, and a change in the field description carries over.
    Field& obs = dsHorarioData->FieldByName(QStringLiteral("Obs"));
    TKyEditDlg motivo;
    motivo.setTitle(obs.DisplayLabel());
    motivo.setCaption(obs.DisplayLabel());
    motivo.setRequired(true);
    motivo.setMaxLength(obs.Size());
    motivo.setTrimText(true);
    motivo.setEditWidth(300);
    if (!motivo.Execute())
        return;
    if (!dsHorarioData->Active())
        dsHorarioData->Open();
    // Each day stands on its own: the days saved before an error stay.
    const DisabledControls quieto(*dsHorarioData);
    try {
        // Both ends are included, so a period from day 1 to day 3 adds three rows. Each goes
        // through its own post, and for a confirmed schedule each post also drops the cache.
        for (QDate d = periodo.FromDate().toQDate(); d <= periodo.ToDate().toQDate(); d = d.addDays(1)) {
            dsHorarioData->Append();
            dsHorarioData->FieldByName(QStringLiteral("DataSaida")).setAsDateTime(TDateTime::fromQDate(d));
            dsHorarioData->FieldByName(QStringLiteral("Obs")).setAsString(motivo.Value());
            dsHorarioData->Post();
        }
    } catch (...) {
        // When a post fails the row is still being inserted. It is cancelled before the error goes
        // on, so that no half-made row stays in the grid.
        if (dsHorarioData->IsEditing())
            dsHorarioData->Cancel();
        throw;
    }
}

TFCadHorario* ExibirCadHorario()
{
    return ShowForm<TFCadHorario>(nullptr);
}
