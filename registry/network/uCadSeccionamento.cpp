/*
 * Builds the form for sections (agencies, garages, support points and the like): a master page
 * with tabs, detail pages, and a page listing the situations a section has gone through. The
 * constructor lays out widgets, FormCreate links datasets to pages and calls Preparar, which
 * describes the data and opens it, and then user rights are applied. Detail rows and queries
 * depend on Seccionamento_Id(), the id of the current master record or 0. HabilitarPaginas is run
 * again whenever the record, its type or the page changes. Posting and deleting the master also
 * write situations, fees and history.
 */
#include "uCadSeccionamento.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyDataSetDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "Seccionamentos.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uRedeFormularios.h"
#include "uSeccionamentoSituacaoDlg.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>

namespace {

// Fixed choices of the Tipo combo. Tipo is a string column, so a text changed here would no longer
// match the rows stored with the old one.
const char* const STiposSeccionamento[] = {"SECÇÃO",
                                           "AGÊNCIA",
                                           "GARAGEM",
                                           "DEPÓSITO",
                                           "PONTO DE APOIO",
                                           "TRANSPORTADORA",
                                           "AGÊNCIA DE TURISMO",
                                           "AGÊNCIA TERCEIRIZADA",
                                           "DEPARTAMENTO",
                                           "AGRUPADOR"};

// Raised by the handlers that need a current section when Seccionamento_Id() answers 0.
const char* const SSemSeccionamento = "Nenhum seccionamento selecionado!";

} // namespace

// Creates pages, buttons and menu items without opening data. The order matters in places: data
// sources come before the pages that name them, and pagSituacao is the last page built, which
// HabilitarPaginas relies on.
TFCadSeccionamento::TFCadSeccionamento(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadSeccionamento"));
    setWindowTitle(QStringLiteral("Seccionamentos"));
    setMinimumSize(900, 640);
    // Given to the type combo and to the bus-station check box, besides the data-change connection
    // below. One edit can therefore run HabilitarPaginas more than once, so that method has to
    // give the same result when repeated.
    const auto habilitar = TNotifyEvent([this](QObject*) { HabilitarPaginas(); });
    // Made before the master page because a tab of that page takes dtsCatracaEletronica as its
    // source while the layout is being described.
    dsCatracaEletronica = CriarDetalhe("CatracaEletronica", dtsCatracaEletronica, QStringLiteral("Seccionamento_Id"));
    std::vector<const char*> tipos(std::begin(STiposSeccionamento), std::end(STiposSeccionamento));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro e manutenção de seccionamentos.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Identificação", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCodigo", .Field = "Codigo", .Caption = "Código", .Width = 8, .Beside = true,
             .StrZero = 4, .Into = &edtCodigo},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .Beside = true},
            {.Kind = ckEdit, .Name = "edtNomeUsual", .Field = "NomeUsual", .Caption = "Nome usual", .Width = 24,
             .Beside = true},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 24, .Items = tipos,
             .Style = csDropDownList, .OnChange = habilitar, .Into = &cbxTipo},
            {.Kind = ckComboEdit, .Name = "edtPessoa_Id", .Field = "Pessoa_Id", .Caption = "Responsável", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFCadSeccionamento::edtPessoa_IdButtonClick), .Beside = true},
            {.Kind = ckEdit, .Name = "edtPessoa_Nome", .Field = "Pessoa_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo_Administracao", .Field = "Seccionamento_Codigo",
             .Caption = "Administração", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFCadSeccionamento::edtSeccionamento_Codigo_AdministracaoButtonClick),
             .StrZero = 4},
            {.Kind = ckEdit, .Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtEndereco", .Field = "Endereco", .Caption = "Logradouro"},
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 8, .Beside = true},
            {.Kind = ckEdit, .Name = "edtBairro", .Field = "Bairro", .Caption = "Bairro", .Width = 24, .Beside = true},
            {.Kind = ckEdit, .Name = "edtTelefone1", .Field = "Telefone1", .Caption = "Telefone", .Width = 15},
            {.Kind = ckEdit, .Name = "edtTelefone2", .Field = "Telefone2", .Caption = "Celular", .Width = 15,
             .Beside = true},
            {.Kind = ckEdit, .Name = "edtCEP", .Field = "CEP", .Caption = "CEP", .Width = 10, .Beside = true},
            {.Kind = ckComboEdit, .Name = "edtLocalidade_Id", .Field = "Localidade_Id", .Caption = "Localidade",
             .Width = 8, .OnButtonClick = EventoDe(this, &TFCadSeccionamento::edtLocalidade_IdButtonClick), .Beside = true},
            {.Kind = ckEdit, .Name = "edtLocalidade_Nome", .Field = "Localidade_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtUF_Sigla", .Field = "UF_Sigla", .Caption = "UF", .Width = 4, .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCodigoANTT", .Field = "CodigoANTT", .Caption = "Código ANTT", .Width = 10,
             .Into = &edtCodigoANTT},
            {.Kind = ckEdit, .Name = "edtCodigoInstalacaoANTT", .Field = "CodigoInstalacaoANTT",
             .Caption = "Instalação ANTT", .Width = 15, .Beside = true, .Into = &edtCodigoInstalacaoANTT},
            {.Kind = ckTabs, .Name = "tabMestre", .Rows = {
                {.Kind = ckTab, .Name = "tabOpcoesExtras", .Caption = "Opções extras", .Rows = {
                    {.Kind = ckEdit, .Name = "edtExpiraReserva", .Field = "ExpiraReserva",
                     .Caption = "Tempo expirar reserva", .Hint = "Tempo mínimo para \r\nexpirar as reservas", .Width = 8, .Into = &edtExpiraReserva},
                    {.Kind = ckCheckBox, .Name = "chkeRodoviaria", .Field = "eRodoviaria", .Caption = "Rodoviária",
                     .OnChange = habilitar, .Into = &chkeRodoviaria},
                    {.Kind = ckCheckBox, .Name = "chkCaixa", .Field = "Caixa", .Caption = "Caixa geral", .Beside = true},
                    {.Kind = ckCheckBox, .Name = "chkPublico", .Field = "Publico", .Caption = "Visível no e-commerce",
                     .Beside = true, .Into = &chkPublico},
                    {.Kind = ckCheckBox, .Name = "chkAdministrativo", .Field = "Administrativo",
                     .Caption = "Administrativo"},
                    {.Kind = ckCheckBox, .Name = "chkInformatizado", .Field = "Informatizado", .Caption = "Informatizado",
                     .Beside = true},
                    {.Kind = ckCheckBox, .Name = "chkDescontoAutorizado", .Field = "DescontoAutorizado",
                     .Caption = "Desconto autorizado", .Beside = true},
                    {.Kind = ckCheckBox, .Name = "chkDigitacaoCarroRequerida", .Field = "DigitacaoCarroRequerida",
                     .Caption = "Digitação de carro em trânsito requerida"},
                    {.Kind = ckCheckBox, .Name = "chkTempoBloquearAcessoExtra", .Field = "TempoBloquearAcessoExtra",
                     .Caption = "Tempo extra para bloqueio de acesso ao sistema", .Beside = true,
                     .Into = &chkTempoBloquearAcessoExtra},
                    {.Kind = ckCheckBox, .Name = "chkBloquearVendaDinheiro", .Field = "BloquearVendaDinheiro",
                     .Caption = "Bloquear a venda de passagem em dinheiro", .Into = &chkBloquearVendaDinheiro},
                    {.Kind = ckCheckBox, .Name = "chkBloquearReservaPoltrona", .Field = "BloquearReservaPoltrona",
                     .Caption = "Bloquear reservas de poltrona", .Beside = true, .Into = &chkBloquearReservaPoltrona},
                    {.Kind = ckCheckBox, .Name = "chkeEmbarqueDesembarque", .Field = "eEmbarqueDesembarque",
                     .Caption = "Embarque e desembarque"},
                }},
                {.Kind = ckTab, .Name = "tabHorariosAtendimento", .Caption = "Horários de atendimento", .Rows = {
                    {.Kind = ckEdit, .Name = "edtAtendimento_SegSex", .Field = "Atendimento_SegSex",
                     .Caption = "Segundas-feiras até sextas-feiras"},
                    {.Kind = ckEdit, .Name = "edtAtendimento_Sabado", .Field = "Atendimento_Sabado", .Caption = "Sábados"},
                    {.Kind = ckEdit, .Name = "edtAtendimento_Domingo", .Field = "Atendimento_Domingo",
                     .Caption = "Domingos"},
                    {.Kind = ckEdit, .Name = "edtAtendimento_Feriado", .Field = "Atendimento_Feriado",
                     .Caption = "Feriados"},
                }},
                {.Kind = ckTab, .Name = "tabCatracaEletronica", .Caption = "Catraca Eletrônica",
                 .Source = dtsCatracaEletronica, .Rows = {
                    {.Kind = ckNavigator, .Name = "wwNavCatraca",
                     .Buttons = {nbsInsert, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &wwNavCatraca},
                    {.Kind = ckGrid, .Name = "grdCatracaEletronica", .Hint = "Pressione SHIFT+F3 para localizar",
                     .Into = &grdCatracaEletronica},
                }},
                {.Kind = ckTab, .Name = "tabIntegracoes", .Caption = "Integrações", .Rows = {
                    {.Kind = ckEdit, .Name = "edtGlobusCodigoParceiro", .Field = "GlobusCodigoParceiro",
                     .Caption = "Código do parceiro Globus", .Width = 20},
                    {.Kind = ckEdit, .Name = "edtGlobusCodigoReferencia", .Field = "GlobusCodigoReferencia",
                     .Caption = "Código de referência Globus", .Width = 20, .Beside = true},
                }},
                {.Kind = ckTab, .Name = "tabObservacao", .Caption = "Observação", .Rows = {
                    {.Kind = ckMemo, .Name = "memObservacao", .Field = "Observacao"},
                }},
            }, .Into = &tabMestre},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    connect(dtsMestre, &DataSource::dataChange, this, [this](Field* f) {
        // A scroll, a new type or the bus-station switch change the pages at once, before any post.
        if (!f || f->FieldName() == QLatin1String("Tipo") || f->FieldName() == QLatin1String("eRodoviaria"))
            HabilitarPaginas();
    });

    construirPaginasDetalhe();

    // A plain read-only query, since situations are added through a dialog and not edited in the
    // grid.
    dsSituacao = new TKyZReadOnlyQuery(this);
    dsSituacao->setObjectName(QStringLiteral("dsSituacao"));
    dtsSituacao = new TKyDataSource(dsSituacao, this);
    dtsSituacao->setObjectName(QStringLiteral("dtsSituacao"));
    TKywwDBNavigator* navSituacao = nullptr;
    pagSituacao = MontarPagina(
        this, {.Name = "pagSituacao",
               .Title = "Situação",
               .Subtitle = "Situação do seccionamento.",
               .Source = dtsSituacao,
               .Rows = {{.Kind = ckNavigator, .Name = "wwNavSituacao", .Buttons = {nbsCustom}, .Into = &navSituacao},
                        {.Kind = ckGrid,
                         .Name = "grdSituacao",
                         .Hint = "Pressione SHIFT+F3 para localizar",
                         .Into = &grdSituacao}}});
    // The navigator is created with nbsCustom, and its two buttons are added here: one opens the
    // dialog for a new situation, the other runs the query again.
    wwNavSituacaoNovo =
        BotaoNavegador(navSituacao, {.Name = "wwNavSituacaoNovo", .Caption = "Novo", .Icon = QStyle::SP_FileIcon});
    wwNavSituacaoAtualizar = BotaoNavegador(
        navSituacao, {.Name = "wwNavSituacaoAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
    wwNavSituacaoNovo->OnClick = [this](QObject*) { wwNavSituacaoNovoClick(); };
    wwNavSituacaoAtualizar->OnClick = [this](QObject*) { wwNavSituacaoAtualizarClick(); };
    grdSituacao->setReadOnly(true);
    // Lets eventFilter see the keys pressed in this grid, so that Insert can open the dialog for a
    // new situation although the grid is read-only.
    grdSituacao->installEventFilter(this);

    // The separator and the items are each inserted before mniSepAjuda, so they appear in the
    // order of the calls.
    popMestre->insertSeparator(mniSepAjuda);
    // Makes one menu item from its object name, its text and a member function, and returns it so
    // that its visibility can be changed later.
    const auto item = [this](const char* nome, const char* texto, void (TFCadSeccionamento::*handler)()) {
        auto* a = new QAction(QString::fromUtf8(texto), popMestre);
        a->setObjectName(QString::fromLatin1(nome));
        popMestre->insertAction(mniSepAjuda, a);
        KyConnect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    mniListarSeccionamentosRetaguarda = item("mniListarSeccionamentosRetaguarda", "Listar seccionamentos ativos no WS",
                                             &TFCadSeccionamento::mniListarSeccionamentosRetaguardaClick);
    mniHistoricoBloqueioReservaPoltrona =
        item("mniHistoricoBloqueioReservaPoltrona", "Histórico de Bloqueio de Reserva de Poltronas",
             &TFCadSeccionamento::mniHistoricoBloqueioReservaPoltronaClick);
    mniAuditoriaELogSeccionamento = item("mniAuditoriaELogSeccionamento", "Auditoria e Histórico",
                                         &TFCadSeccionamento::mniAuditoriaELogSeccionamentoClick);
    // aboutToShow is emitted just before the menu appears, so the right to see the history item is
    // checked at each opening.
    connect(popMestre, &QMenu::aboutToShow, this, [this] { popMestrePopup(); });
}

// Links come first, then the data, then the rights, and last the state of the pages, which depends
// on the master being open.
void TFCadSeccionamento::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // This page shares dsMestre with the main page and has no paClose: closing the master on
    // leaving would take the current record away, and Seccionamento_Id() would answer 0 for the
    // other pages.
    FPageLinks->Add(pagSeccionamentoAgenciadora, {dsMestre, dsSeccionamentoTaxaServico, dsTaxaAdministrativa},
                    {paOpen, paPost});
    FPageLinks->Add(pagTaxaEmbarque, {dsTaxaEmbarque}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagContrato, {dsContrato}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagSeccionamentoPDV, {dsPontoVenda}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagSeccionamentoCartaoKycard, {dsSeccionamentoCartaoKycard}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagDadosCobranca, {dsSeccionamentoOrvita}, {paOpen, paClose, paPost});
    // No paPost here, as the situation query is read-only. Opening it with the page means the
    // parameter is bound for the section current at that moment.
    FPageLinks->Add(pagSituacao, {dsSituacao}, {paOpen, paClose});
    Preparar();
    aplicarDireitos();
    aplicarDireitosDetalhes();
    HabilitarPaginas();
}

// Describes master and details and sets up the situation query before opening anything, so
// handlers such as BeforeOpen are in place for the first open.
void TFCadSeccionamento::Preparar()
{
    TFBaseAssDBMap::Preparar();
    prepararMestre();
    prepararDetalhes();
    dsSituacao->setConnection(dsMestre->Connection());
    // The inner join to Usuarios limits the list to situations whose user still exists. Ordering
    // by Id puts the situation with the highest id last, which AfterOpen uses.
    dsSituacao->setSQL(QStringLiteral(R"(
        SELECT SeccionamentoSituacao.Id,
               SeccionamentoSituacao.Situacao,
               SeccionamentoSituacao.DataHoraRegistro,
               Usuarios.Nome AS Usuario,
               SeccionamentoSituacao.Obs
          FROM SeccionamentoSituacao
          JOIN Usuarios ON Usuarios.IdUser = SeccionamentoSituacao.Usuario_Id
          LEFT JOIN Seccionamento ON Seccionamento.Id = SeccionamentoSituacao.Seccionamento_Id
         WHERE SeccionamentoSituacao.Seccionamento_Id = :Seccionamento_Id
         ORDER BY SeccionamentoSituacao.Id)"));
    // Binds the current section at each opening, so closing and opening the query is enough to
    // follow a change of master. Without a current section it asks for id 0.
    dsSituacao->BeforeOpen = [this](DataSet&) { dsSituacao->bind({{"Seccionamento_Id", Seccionamento_Id()}}); };
    // Captions and widths are set after each opening, so they also hold after
    // wwNavSituacaoAtualizarClick reopens the query.
    dsSituacao->AfterOpen = [this](DataSet&) {
        SetFieldsDisplay(*dsSituacao, {{"Situacao", "Situação", 10},
                                       {"DataHoraRegistro", "Data e hora de registro", 18},
                                       {"Usuario", "Usuário", 30},
                                       {"Obs", "Observação", 35}});
        dsSituacao->FieldByName("Id").setVisible(false);
        // Rows run in ascending Id, so the last one is the latest situation added.
        dsSituacao->Last();
    };
    // The master goes first, as the details take their key from it. The turnstile grid sits on a
    // tab of the main page and has no page link in FormCreate, which is why it is opened here.
    dsMestre->Open();
    dsCatracaEletronica->Open();
    dsTaxaAdministrativa->Open();
}

// Describes the master columns, their look-ups and the events around posting and deleting. Its
// filter asks for a null key, which matches no row, so the form starts empty until
// navMestreLocalizarClick filters by a chosen id.
void TFCadSeccionamento::prepararMestre()
{
    // Two sets of flags serve most columns: editado can be inserted and modified and is recorded
    // in the history, and exigido is the same but must also be filled in.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    const TKyMetaFieldFlags exigido = editado | ffRequired;
    // Built once and shared: the minute pair shows and reads ExpiraReserva, and the date handler
    // reads the two ends of the intermediation period.
    const auto minutoGet = std::bind_front(&TEvento::MinutoGetText, &GetEvento());
    const auto minutoSet = std::bind_front(&TEvento::MinutoSetText, &GetEvento());
    const auto dataSet = std::bind_front(&TEvento::DataSetText, &GetEvento());
    // In this dataset the field Seccionamento_Id is not the key: it comes from
    // Seccionamento_Id_Administracao and names the section that administers this one. The record's
    // own key is Id, which the method Seccionamento_Id() returns. Likewise Empresa_Id is stored in
    // Pessoa_Id_Emitente.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Seccionamento",
        .Joins = "LEFT JOIN Pessoa ON Pessoa.Id = Seccionamento.Pessoa_Id "
                 "LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Seccionamento.Pessoa_Id_Emitente "
                 "LEFT JOIN Pessoa AS Empresa ON Empresa.Id = PessoaEmpresa.Pessoa_Id "
                 "LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id "
                 "LEFT JOIN UF ON UF.Id = Localidade.UF_Id "
                 "LEFT JOIN Seccionamento AS Seccionamento_Administracao "
                 "ON Seccionamento_Administracao.Id = Seccionamento.Seccionamento_Id_Administracao ",
        .Filter = "Seccionamento.Id IS NULL", .Order = "Seccionamento.Nome"}, {
        {.FieldName = "Id", .Origin = "Seccionamento.Id", .DataType = ftInteger, .DisplayWidth = 6,
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .Flags = exigido},
        {.FieldName = "Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .Flags = exigido},
        {.FieldName = "NomeUsual", .Origin = "Seccionamento.NomeUsual", .DataType = ftString, .Flags = editado},
        {.FieldName = "Tipo", .Origin = "Seccionamento.Tipo", .DataType = ftString, .Flags = exigido},
        {.FieldName = "Pessoa_Id", .Origin = "Seccionamento.Pessoa_Id", .DataType = ftInteger,
         .DisplayLabel = "Id do responsável", .Flags = exigido,
         .OnSetText = [this](Field&, const QString& texto) {
             // A typed id goes through TEvento with both field names, so the name shown beside it
             // belongs to the same person as the id.
             GetEvento().PessoaSetText(*dsMestre, QStringLiteral("Pessoa_Id"), QStringLiteral("Pessoa_Nome"), texto,
                                       QStringLiteral("Pessoa.eEmpresa"),
                                       QStringLiteral("Pessoa não cadastrada ou indisponível: %d"));
         }},
        {.FieldName = "Pessoa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do responsável", .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Id", .Origin = "Seccionamento.Seccionamento_Id_Administracao",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento_Administracao.Codigo", .DataType = ftString,
         .Flags = TKyMetaFieldFlags{},
         .OnSetText = [this](Field&, const QString& texto) {
             // The code field has no flags of its own: it is typed by the user but not stored.
             // What is saved is the Seccionamento_Id that this look-up sets from the code.
             GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                              QStringLiteral("Seccionamento_Codigo"),
                                              QStringLiteral("Seccionamento_Nome"), texto, false);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento_Administracao.Nome", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Localidade_Id", .Origin = "Seccionamento.Localidade_Id", .DataType = ftInteger,
         .Flags = exigido, .OnSetText = [this](Field&, const QString& texto) { localidadeSetText(texto); }},
        {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF",
         .Flags = ffReadOnly},
        {.FieldName = "ExpiraReserva", .Origin = "Seccionamento.ExpiraReserva", .DataType = ftInteger,
         .Alignment = faLeft, .DisplayLabel = "Expira reserva", .DefaultValue = 0, .Flags = exigido,
         .OnGetText = minutoGet, .OnSetText = minutoSet},
        {.FieldName = "CodigoLojaTEF", .Origin = "Seccionamento.CodigoLojaTEF", .DataType = ftString,
         .DisplayLabel = "Código da loja TEF", .Flags = editado},
        {.FieldName = "Endereco", .Origin = "Seccionamento.Endereco", .DataType = ftString, .Flags = editado},
        {.FieldName = "Numero", .Origin = "Seccionamento.Numero", .DataType = ftString, .Flags = editado},
        {.FieldName = "Bairro", .Origin = "Seccionamento.Bairro", .DataType = ftString, .Flags = editado},
        {.FieldName = "CEP", .Origin = "Seccionamento.CEP", .DataType = ftString, .Flags = editado},
        {.FieldName = "Telefone1", .Origin = "Seccionamento.Telefone1", .DataType = ftString, .Flags = editado},
        {.FieldName = "Telefone2", .Origin = "Seccionamento.Telefone2", .DataType = ftString, .Flags = editado},
        {.FieldName = "eRodoviaria", .Origin = "Seccionamento.eRodoviaria", .DataType = ftInteger,
         .DisplayLabel = "Rodoviária", .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "Caixa", .Origin = "Seccionamento.Caixa", .DataType = ftInteger, .DefaultValue = 0,
         .Flags = exigido},
        {.FieldName = "RetaguardaGlobus", .Origin = "Seccionamento.RetaguardaGlobus", .DataType = ftInteger,
         .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "Administrativo", .Origin = "Seccionamento.Administrativo", .DataType = ftInteger,
         .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "DescontoAutorizado", .Origin = "Seccionamento.DescontoAutorizado", .DataType = ftInteger,
         .DisplayLabel = "Desconto autorizado", .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "eEmbarqueDesembarque", .Origin = "Seccionamento.eEmbarqueDesembarque", .DataType = ftInteger,
         .DisplayLabel = "Embarque e desembarque", .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "Publico", .Origin = "Seccionamento.Publico", .DataType = ftInteger,
         .DisplayLabel = "Visível no e-commerce", .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "Informatizado", .Origin = "Seccionamento.Informatizado", .DataType = ftInteger,
         .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "DigitacaoCarroRequerida", .Origin = "Seccionamento.DigitacaoCarroRequerida",
         .DataType = ftInteger, .DefaultValue = 1, .Flags = exigido},
        {.FieldName = "CadRMD", .Origin = "Seccionamento.CadRMD", .DataType = ftInteger, .DefaultValue = 0,
         .Flags = exigido},
        {.FieldName = "TempoBloquearAcessoExtra", .Origin = "Seccionamento.TempoBloquearAcessoExtra",
         .DataType = ftInteger, .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "BloquearVendaDinheiro", .Origin = "Seccionamento.BloquearVendaDinheiro", .DataType = ftInteger,
         .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "Atendimento_SegSex", .Origin = "Seccionamento.Atendimento_SegSex", .DataType = ftString,
         .DisplayLabel = "Segundas-feiras até sextas-feiras", .Flags = editado},
        {.FieldName = "Atendimento_Sabado", .Origin = "Seccionamento.Atendimento_Sabado", .DataType = ftString,
         .DisplayLabel = "Sábados", .Flags = editado},
        {.FieldName = "Atendimento_Domingo", .Origin = "Seccionamento.Atendimento_Domingo", .DataType = ftString,
         .DisplayLabel = "Domingos", .Flags = editado},
        {.FieldName = "Atendimento_Feriado", .Origin = "Seccionamento.Atendimento_Feriado", .DataType = ftString,
         .DisplayLabel = "Feriados", .Flags = editado},
        {.FieldName = "CEEMPassagens", .Origin = "Seccionamento.CEEM", .DataType = ftString,
         .DisplayLabel = "CEEM Passagens", .Flags = editado},
        {.FieldName = "CEEMCargas", .Origin = "Seccionamento.CEEMCargas", .DataType = ftString,
         .DisplayLabel = "CEEM Cargas", .Flags = editado},
        {.FieldName = "CEEMResponsavel", .Origin = "Seccionamento.CEEMResponsavel", .DataType = ftString,
         .DisplayLabel = "CEEM Responsável", .Flags = editado},
        {.FieldName = "CodigoANTT", .Origin = "Seccionamento.CodigoANTT", .DataType = ftInteger, .Flags = editado},
        {.FieldName = "CodigoInstalacaoANTT", .Origin = "Seccionamento.CodigoInstalacaoANTT", .DataType = ftString,
         .Flags = editado},
        {.FieldName = "Empresa_Id", .Origin = "Seccionamento.Pessoa_Id_Emitente", .DataType = ftInteger,
         .DisplayLabel = "Id da empresa emitente", .Flags = editado},
        {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Alignment = faRight,
         .DisplayLabel = "Código da empresa emitente", .Flags = TKyMetaFieldFlags{},
         .OnSetText = [this](Field&, const QString& texto) {
             // One typed code fills five fields, the same five that edtEmpresa_CodigoButtonClick
             // sets from the search. Of these, Empresa_Id alone is flagged for insert and modify;
             // the others are there to be shown.
             GetEvento().EmpresaSetTextIntermediacao(*dsMestre, QStringLiteral("Empresa_Id"),
                                                     QStringLiteral("Empresa_Codigo"), QStringLiteral("Empresa_Nome"),
                                                     QStringLiteral("Empresa_NomeUsual"),
                                                     QStringLiteral("PercentualIntermediacao"), texto);
         }},
        {.FieldName = "Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Empresa_NomeUsual", .Origin = "Empresa.NomeUsual", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "PercentualIntermediacao", .Origin = "PessoaEmpresa.PercentualIntermediacao",
         .DataType = ftCurrency, .DisplayFormat = "#,##0.00%", .Flags = ffReadOnly},
        {.FieldName = "IntermediacaoAtiva", .Origin = "Seccionamento.IntermediacaoAtiva", .DataType = ftInteger,
         .DisplayLabel = "Habilitar intermediação", .DefaultValue = 1, .Flags = editado},
        {.FieldName = "IntermediacaoPercentagem", .Origin = "Seccionamento.IntermediacaoPercentagem",
         .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "Intermediação percentagem",
         .DefaultValue = 0, .Flags = editado},
        {.FieldName = "IntermediacaoTipoTrecho", .Origin = "Seccionamento.IntermediacaoTipoTrecho",
         .DataType = ftString, .DisplayLabel = "Tipo de trecho", .DefaultValue = "Federal", .Flags = editado},
        {.FieldName = "IntermediacaoVigDtInicial", .Origin = "Seccionamento.IntermediacaoVigenciaDataInicial",
         .DataType = ftDate, .DisplayLabel = "Data inicial da vigência", .DefaultValue = "{KySession.SQLDate}",
         .Flags = editado, .OnSetText = dataSet},
        {.FieldName = "IntermediacaoVigDtFinal", .Origin = "Seccionamento.IntermediacaoVigenciaDataFinal",
         .DataType = ftDate, .DisplayLabel = "Data final da vigência", .Flags = editado, .OnSetText = dataSet},
        {.FieldName = "IntermediacaoObservacao", .Origin = "Seccionamento.IntermediacaoObservacao",
         .DataType = ftString, .DisplayLabel = "Intermediação observação", .DefaultValue = "Gerado padrão default",
         .Flags = editado},
        {.FieldName = "BloquearReservaPoltrona", .Origin = "Seccionamento.BloquearReservaPoltrona",
         .DataType = ftInteger, .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "GlobusCodigoParceiro", .Origin = "Seccionamento.GlobusCodigoParceiro", .DataType = ftString,
         .DisplayLabel = "Código do parceiro Globus", .Flags = editado},
        {.FieldName = "GlobusCodigoReferencia", .Origin = "Seccionamento.GlobusCodigoReferencia",
         .DataType = ftString, .DisplayLabel = "Código de referência Globus", .Flags = editado},
        {.FieldName = "Observacao", .Origin = "Seccionamento.Observacao", .DataType = ftString,
         .DisplayLabel = "Observação", .Flags = editado},
    });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) { HabilitarPaginas(); };
    // A new record starts with the cursor in its first editable field.
    dsMestre->AfterInsert = [this](DataSet&) { dsMestre->FocusFirstEditField(); };
    dsMestre->BeforePost = [this](DataSet&) { dsMestreBeforePost(); };
    // Insert, change and delete arrive here with their kind; what a deletion needs is done
    // earlier, in BeforeDelete, while the record can still be read.
    dsMestre->AfterUpdate = [this](DataSet&, TUpdateKind kind) { dsMestreAfterUpdate(kind); };
    dsMestre->BeforeDelete = [this](DataSet&) { dsMestreBeforeDelete(); };
}

// Key of the current master record, or 0 when there is none. Callers use the 0 to refuse actions
// that need a section, and queries are bound with it.
int TFCadSeccionamento::Seccionamento_Id() const
{
    // The test for the insert state is needed because a new record in an otherwise empty dataset
    // has not been posted yet, and IsEmpty may still answer true for it.
    return dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
               ? dsMestre->FieldByName("Id").AsInteger()
               : 0;
}

// Applies the user's rights to single controls of the main page. It needs DM to exist, as the
// rights are asked of its action list by action name.
void TFCadSeccionamento::aplicarDireitos()
{
    chkPublico->setEnabled(DM->ActionList.Permitido("actSeccionamentoPublico"));
    chkBloquearVendaDinheiro->setEnabled(DM->ActionList.Permitido("actPermitirBloquearVendaDinheiro"));
    chkTempoBloquearAcessoExtra->setEnabled(DM->ActionList.Permitido("actPermitirAlterarTempoExtraBloqueioAcesso"));
    chkBloquearReservaPoltrona->setEnabled(DM->ActionList.Permitido("actPermitirBloquearReservaPoltrona"));
    const bool antt = DM->ActionList.Permitido("actPermitirAlterarCodigoANTT");
    // The two ANTT fields are made read-only rather than disabled, so their values stay legible.
    // Without the right they also refuse focus, which takes them out of the Tab order.
    for (TKyDBEdit* e : {edtCodigoANTT, edtCodigoInstalacaoANTT}) {
        e->setReadOnly(!antt);
        e->Editor()->setFocusPolicy(antt ? Qt::StrongFocus : Qt::NoFocus);
    }
    mniAuditoriaELogSeccionamento->setVisible(DM->ActionList.Permitido("actVisualizarAuditoriaLogSeccionamento"));
    // Sets the visibility of the history item once now; later it is checked each time the menu
    // opens.
    popMestrePopup();
}

// Brings pages and one menu item into line with the current record. It is called from the type
// combo, the bus-station box, data changes, page changes and the opening of the master.
void TFCadSeccionamento::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // The constructor wires its events before its pages are finished, so a call can come early.
    // pagSituacao is the last page created; while it is null, the detail pages may not exist yet.
    if (!pagSituacao)
        return;
    // A record being inserted counts as present, so the detail pages can react to its type before
    // the first post. This is the same condition as in Seccionamento_Id().
    habilitarPaginasDetalhe(dsMestre->Active()
                            && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert));
    mniAuditoriaELogSeccionamento->setVisible(DM->ActionList.Permitido("actVisualizarAuditoriaLogSeccionamento"));
}

void TFCadSeccionamento::popMestrePopup()
{
    mniHistoricoBloqueioReservaPoltrona->setVisible(DM->ActionList.Permitido("actHistoricoBloqueioReservaPoltrona"));
}

void TFCadSeccionamento::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Noted before the change, because once it has happened activePage() names the new page.
    FPaginaDeixada = Assistente->activePage();
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
}

void TFCadSeccionamento::AssistenteActivePageChanged()
{
    TFBaseAssDBMap::AssistenteActivePageChanged();
    // The page's own preparation runs on arrival from another page, and not when a notification
    // repeats for the page already shown.
    if (Assistente->activePage() == pagSeccionamentoAgenciadora && FPaginaDeixada != pagSeccionamentoAgenciadora)
        pagSeccionamentoAgenciadoraPage();
    // Stored again so that a further notification without a page change finds both pages equal.
    FPaginaDeixada = Assistente->activePage();
    HabilitarPaginas();
}

// Turns the Insert key in the situation grid into the Novo button. Other keys, events and objects
// go to the base filter.
bool TFCadSeccionamento::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdSituacao && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        // wwNavSituacaoNovoClick raises when no section is selected, and Qt does not support
        // exceptions passing through its event handling. The error is therefore handled here, as
        // it would be for a button.
        try {
            wwNavSituacaoNovoClick();
        } catch (...) {
            HandleControlException();
        }
        // True marks the key as handled, also after an error, so the grid does not act on it too.
        return true;
    }
    return TFBaseAssDBMap::eventFilter(watched, event);
}

// ---- Look-ups

void TFCadSeccionamento::localidadeSetText(const QString& Texto)
{
    // Clearing the id clears the town and state names with it; otherwise they would go on
    // describing the town just removed.
    if (Texto.trimmed().isEmpty()) {
        for (const char* c : {"Localidade_Id", "Localidade_Nome", "UF_Sigla"})
            dsMestre->ForceValue(QLatin1String(c), Variant());
        return;
    }
    // Surrounding blanks are dropped first, so " 35 " is looked up as 35.
    const int id = StrToInt(Texto.trimmed());
    // The inner join means a town without a matching UF row is treated as not found.
    auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT Localidade.Id, Localidade.Nome, UF.Sigla
          FROM Localidade
          JOIN UF ON UF.Id = Localidade.UF_Id
         WHERE Localidade.Id = :Id)"),
                         {{"Id", id}});
    // Raised before anything is written, so the record keeps its previous town when the id is
    // unknown.
    if (q->IsEmpty())
        RaiseErrorFmt(QStringLiteral("Localidade não cadastrada ou indisponivel: %d"), {id});
    // Id, name and state are set together from one row, and the last two are shown read-only
    // beside the id.
    dsMestre->ForceValue(QStringLiteral("Localidade_Id"), Variant(id));
    dsMestre->ForceValue(QStringLiteral("Localidade_Nome"), q->FieldByName("Nome").Value());
    dsMestre->ForceValue(QStringLiteral("UF_Sigla"), q->FieldByName("Sigla").Value());
}

// Closing the search without a choice leaves the record untouched. The same holds for the other
// look-up buttons below.
void TFCadSeccionamento::edtPessoa_IdButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, true, QString(), QStringLiteral("Responsável")))
        return;
    ForcarEscolha(*dsMestre, {{"Pessoa_Id", Variant(p.Id)}, {"Pessoa_Nome", Variant(p.Nome)}});
}

void TFCadSeccionamento::edtSeccionamento_Codigo_AdministracaoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // These fields describe the administering section, not the current one; Seccionamento_Id is
    // the part that is stored, code and name are for display.
    ForcarEscolha(*dsMestre, {{"Seccionamento_Id", Variant(s.Id)},
                              {"Seccionamento_Codigo", Variant(s.Codigo)},
                              {"Seccionamento_Nome", Variant(s.Nome)}});
}

void TFCadSeccionamento::edtLocalidade_IdButtonClick()
{
    TLocalidade l;
    if (!GetBusca().Localidade(l))
        return;
    ForcarEscolha(
        *dsMestre,
        {{"Localidade_Id", Variant(l.Id)}, {"Localidade_Nome", Variant(l.Nome)}, {"UF_Sigla", Variant(l.UF_Sigla)}});
}

// Sets the same five company fields as typing the code does. A field added to one of the two paths
// has to be added to the other, or it would keep the value of the company chosen before.
void TFCadSeccionamento::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, true))
        return;
    ForcarEscolha(*dsMestre, {{"Empresa_Id", Variant(e.Id)},
                              {"Empresa_Codigo", Variant(e.Codigo)},
                              {"Empresa_Nome", Variant(e.Nome)},
                              {"Empresa_NomeUsual", Variant(e.NomeUsual)},
                              {"PercentualIntermediacao", Variant(e.PercentualIntermediacao)}});
}

void TFCadSeccionamento::navMestreLocalizarClick()
{
    TSeccionamento s;
    // Replaces the filter of the master with a single key: choosing the section with id 42 gives
    // Seccionamento.Id = 42. The id is a number, so no quoting is needed.
    if (GetBusca().Seccionamento(s, false))
        Filtrar(dsMestre, QStringLiteral("Seccionamento.Id = ") + QString::number(s.Id));
}

// ---- Posting and deleting

void TFCadSeccionamento::dsMestreBeforePost()
{
    // Zero is accepted, and it is the default; a value such as -5 stops the post and the error
    // points at the field.
    Field& expira = dsMestre->FieldByName("ExpiraReserva");
    if (expira.AsInteger() < 0)
        RaiseFieldErrorFmt(&expira, QStringLiteral("Valor inválido no campo '%s'"), {expira.DisplayLabel()});
    // The values -1 and -2 are stored as 0, so both are saved as inactive. Other values, such as
    // the default 1, pass unchanged.
    Field& ativa = dsMestre->FieldByName("IntermediacaoAtiva");
    if (ativa.AsInteger() == -1 || ativa.AsInteger() == -2)
        ativa.setAsInteger(0);
}

// Follow-up of a stored master record. It runs after the update because the rows written here
// refer to the section by its id.
void TFCadSeccionamento::dsMestreAfterUpdate(TUpdateKind Tipo)
{
    // A deletion has written its history and removed its details in dsMestreBeforeDelete; here the
    // section no longer exists to refer to.
    if (Tipo == ukDelete)
        return;
    // A new section gets its first situation, Normal with the note Sistema, and its administrative
    // fees. A later change adds neither.
    if (Tipo == ukInsert) {
        AdicionarSituacao(QStringLiteral("Normal"), QStringLiteral("Sistema"));
        GerarTaxasAdministrativas();
    }
    // Decided by the company code now in the record: a section without a company writes no history
    // on insert or change. The kind is passed on, so the history can tell the two apart.
    if (!dsMestre->FieldByName("Empresa_Codigo").AsString().isEmpty())
        GravarHistoricoAgenciadora(Tipo);
}

// Works before the deletion for two reasons: id, code and company are still readable from the
// current record, and the dependent rows have to go before the section they refer to.
void TFCadSeccionamento::dsMestreBeforeDelete()
{
    // Unlike on insert and change, this is written whether or not the section has a company.
    GravarHistoricoAgenciadora(ukDelete);
    ExcluirDetalhesSeccionamento(*dsMestre->Connection(), Seccionamento_Id());
}

// Collects the current record and the session's user for the free function of the same name. The
// leading :: in the call is needed, because without it the name would resolve to this method.
void TFCadSeccionamento::GravarHistoricoAgenciadora(TUpdateKind Tipo)
{
    ::GravarHistoricoAgenciadora(
        *dsMestre->Connection(), Tipo, Seccionamento_Id(), dsMestre->FieldByName("Codigo").AsString(),
        dsMestre->FieldByName("Empresa_Id").AsInteger(), GetSession().GetAsInteger("Usuario_Id"));
}

// ---- Situations

void TFCadSeccionamento::AdicionarSituacao(const QString& Situacao, const QString& Obs)
{
    // The situation is recorded for the current section under the user of the session, including
    // the one added automatically after an insert.
    AdicionarSituacaoSeccionamento(*dsMestre->Connection(), Seccionamento_Id(), Situacao, Obs,
                                   GetSession().GetAsInteger("Usuario_Id"));
}

// Opens the dialog for a new situation; reached from the Novo button and from the Insert key. The
// list is read again only when the dialog reports that it was confirmed.
void TFCadSeccionamento::wwNavSituacaoNovoClick()
{
    if (Seccionamento_Id() == 0)
        RaiseError(QString::fromUtf8(SSemSeccionamento));
    if (ExecutarSeccionamentoSituacaoDlg(this))
        wwNavSituacaoAtualizarClick();
}

// Closing and opening, instead of refreshing rows, makes BeforeOpen bind the current section again
// and AfterOpen restore the captions and go to the last row.
void TFCadSeccionamento::wwNavSituacaoAtualizarClick()
{
    dsSituacao->Close();
    dsSituacao->Open();
}

// ---- Popup items

void TFCadSeccionamento::mniListarSeccionamentosRetaguardaClick()
{
    // This list does not depend on the current section, so no selection is required. q keeps
    // ownership of the query while the dialog uses the raw pointer.
    auto q = BuscarSeccionamentosRetaguarda(*dsMestre->Connection());
    TKyDataSetDlg::ClassExecute(q.get(), 500, 400, QStringLiteral("Seccionamentos ativos no WS Retaguarda"));
}

void TFCadSeccionamento::mniHistoricoBloqueioReservaPoltronaClick()
{
    // The history belongs to one section, so the request is refused before any query when none is
    // current.
    if (Seccionamento_Id() == 0)
        RaiseError(QString::fromUtf8(SSemSeccionamento));
    auto q = BuscarHistoricoBloqueioReserva(*dsMestre->Connection(), Seccionamento_Id());
    // An empty result is reported as a message instead of opening an empty window.
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Não existem históricos de bloqueio de reserva de poltronas!"));
    // Captions and widths are set on the open query, before the dialog builds its grid from it.
    SetFieldsDisplay(*q, {{"DataHoraOperacao", "Data e Hora", 18},
                          {"Campo", "Campo", 10},
                          {"Operacao", "Operação", 10},
                          {"Nome", "Usuário", 30}});
    TKyDataSetDlg::ClassExecute(q.get(), 650, 400, QStringLiteral("Histórico de bloqueio de reserva de poltronas"));
}

// Covers more than the current section: the search receives the connection and no id, so it also
// works with nothing selected.
void TFCadSeccionamento::mniAuditoriaELogSeccionamentoClick()
{
    // Declared outside the block so that the result outlives the wait dialog, which is destroyed
    // at the closing brace, before an error or the result window appears.
    std::unique_ptr<TKyZReadOnlyQuery> q;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        q = BuscarAuditoriaSeccionamento(*dsMestre->Connection());
    }
    // Checked after the wait dialog is gone, so the message is not shown together with it.
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    PrepararGradeAuditoriaSeccionamento(*q);
    TKyDataSetDlg::ClassExecute(q.get(), 1000, 600, QStringLiteral("Auditoria e logs"));
}

TFCadSeccionamento* ExibirCadSeccionamento()
{
    return ShowForm<TFCadSeccionamento>(nullptr);
}

// Registers the opener under its name, so the form can be opened by that text without the caller
// knowing its class. The lambda drops the form pointer that ExibirCadSeccionamento returns. Until
// this has run, the name is not registered from here.
void RegistrarSeccionamentos()
{
    RegistrarAbridor(QStringLiteral("ExibirCadSeccionamento"), [] { ExibirCadSeccionamento(); });
}
