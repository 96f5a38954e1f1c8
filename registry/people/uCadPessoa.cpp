/*
 * Registers persons in a wizard whose main page edits the Pessoa row (dsMestre) and whose other
 * pages edit rows hanging from it by Pessoa_Id. The constructor builds pages and detail datasets;
 * FormCreate ties them together and calls Preparar, which describes the tables, installs the
 * handlers and opens dsMestre on a filter that matches nobody. A change of type or role passes
 * through Reavaliar, which decides the pages offered. Saving goes through BeforePost checks, then
 * BeforeUpdate, where the CPF and situation checks, the LGPD comparison and the removal of
 * satellites take place.
 */
#include "uCadPessoa.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFieldMessages.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uAcessoAuditoriaLogLGPD.h"
#include "uBusca.h"
#include "uConsEnderecoAntigo.h"
#include "uEvento.h"
#include "uFrameEndereco.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uPessoaDependente.h"
#include "uPessoaJovemDlg.h"
#include "uPessoaNovoDlg.h"
#include "uRegistros.h"

#include "KyEditDlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QRegularExpression>
#include <QUrl>

namespace cadPessoa {

const QString SSistema = QStringLiteral("Tramela ZoriDiruvi");
// This message and the next belong to the length tests in VerificarSalvarMestre, which refuse a
// trimmed text of fewer than two characters.
const QString SMsgNome = QStringLiteral("É obrigatório informar o nome maior que uma letra.");
const QString SMsgNomeUsual = QStringLiteral("É obrigatório informar o nome usual maior que uma letra.");
const QString SMsgUmEmail = QStringLiteral("Informe somente um e-mail");
const QString SMsgCPFUtilizado = QStringLiteral("CPF inválido, já utilizado por outro cadastro.");
const QString SMsgSituacaoAtiva = QStringLiteral("Esta situação já está ativa.");
const QString SMsgImportadoFolha =
    QStringLiteral("Este registro foi importado do sistema de Folha de Pagamento, esta operação não é possível.");

// Opens an edit only from browse. A record already being inserted or edited is left alone, so a
// value picked in a search joins the changes already typed. Edit also fires the dataset's
// BeforeEdit, which may refuse by raising; callers therefore call this before forcing any value.
void EditarPessoa(DataSet& ds)
{
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
}

// The CPF as the table keeps it (999.999.999-99), from any punctuation; other texts as typed.
QString CPFMascarado(const QString& texto)
{
    QString d = texto;
    d.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // A count other than 11 is no complete CPF, so the text goes back trimmed but otherwise
    // untouched, and an empty text stays empty, which VerificarCPF relies on.
    if (d.size() != 11)
        return texto.trimmed();
    // The 11 digits are cut as 3, 3, 3 and 2: 11122233344 becomes 111.222.333-44, and 111 222 333
    // 44 ends the same way.
    return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9);
}

// Discards every character typed into the situation grid or its cell editors, Enter apart, so a
// situation is only picked from the list.
class TFiltroTeclasSituacao : public QObject {
public:
    explicit TFiltroTeclasSituacao(QWidget* grade) : QObject(grade), m_grade(grade)
    {
        // Installed on the application and not on the grid, because a cell editor is a separate
        // widget that may be created later and receives its keys directly. The price is that every
        // event of the program passes through here. Qt drops the filter by itself when this object
        // is destroyed.
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Returning true consumes the key before its target sees it; false lets it go on as usual.
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // The cheapest test goes first, as most events of the program are not key presses.
        if (evento->type() != QEvent::KeyPress)
            return false;
        // The target may be a QObject that is no widget, which gives null here. Widgets count when
        // they are the grid itself or anything inside it, such as the editor of a cell.
        auto* w = qobject_cast<QWidget*>(alvo);
        if (!w || (w != m_grade && !m_grade->isAncestorOf(w)))
            return false;
        // The static cast is valid because the type was already found to be KeyPress.
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            return false;
        // Only printable text is swallowed. A letter or a space is consumed; arrows and function
        // keys carry no text, and Tab, Esc or Backspace carry control characters, so moving,
        // cancelling and opening the list still work.
        return !tecla->text().isEmpty() && tecla->text().at(0).isPrint();
    }

private:
    // Also this object's parent, so the filter is deleted along with the grid and does not outlive
    // the pointer.
    QWidget* m_grade;
};

} // namespace cadPessoa

// Builds controls and datasets without touching the data: fields, handlers and the opening come
// later, when FormCreate calls Preparar. The controls that other methods need are stored in
// members through .Into while the pages are built.
TFCadPessoa::TFCadPessoa(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadPessoa"));
    setWindowTitle(QStringLiteral("Pessoas"));
    // One handler for the controls whose value changes what the other pages offer. It captures
    // this alone, so copying it into several controls is harmless.
    const TNotifyEvent reavaliar = [this](QObject*) { Reavaliar(); };
    MontarPagina(
        this,
        {.Name = "pagMestre",
         .Title = "Principal",
         .Subtitle = "Cadastro e manutenção de pessoas.",
         .Rows = {
             {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true},
             {.Kind = ckComboBox,
              .Name = "cbxTipo",
              .Field = "Tipo",
              .Caption = "Tipo de pessoa",
              .Width = 12,
              .Beside = true,
              .Items = {"Fisica", "Juridica"},
              .Style = csDropDownList,
              .OnChange = reavaliar,
              .Into = &cbxTipo},
             {.Kind = ckEdit,
              .Name = "edtNome",
              .Field = "Nome",
              .Caption = "Nome",
              .CharCase = ecUpperCase,
              .Into = &edtNome},
             {.Kind = ckEdit,
              .Name = "edtNomeUsual",
              .Field = "NomeUsual",
              .Caption = "Nome usual",
              .CharCase = ecUpperCase,
              .Into = &edtNomeUsual},
             {.Kind = ckEdit, .Name = "edtTelefone1", .Field = "Telefone1", .Caption = "Tel. residencial", .Width = 15},
             {.Kind = ckEdit,
              .Name = "edtTelefone2",
              .Field = "Telefone2",
              .Caption = "Tel. comercial",
              .Width = 15,
              .Beside = true},
             {.Kind = ckEdit,
              .Name = "edtTelefone3",
              .Field = "Telefone3",
              .Caption = "Tel. celular",
              .Width = 15,
              .Beside = true},
             {.Kind = ckComboEdit,
              .Name = "edtHomePage",
              .Field = "HomePage",
              .Caption = "Site",
              .OnButtonClick = [this](QObject*) { edtHomePageButtonClick(); },
              .CharCase = ecLowerCase},
             {.Kind = ckComboEdit,
              .Name = "edteMailWeb",
              .Field = "eMailWeb",
              .Caption = "E-mail",
              .OnButtonClick = [this](QObject*) { edteMailWebButtonClick(); },
              .CharCase = ecLowerCase,
              .Into = &edteMailWeb},
             {.Kind = ckCheckBox,
              .Name = "chkeEmpresa",
              .Field = "eEmpresa",
              .Caption = "Empresa do grupo",
              .OnChange = reavaliar,
              .Into = &chkeEmpresa},
             {.Kind = ckCheckBox,
              .Name = "chkeFornecedor",
              .Field = "eFornecedor",
              .Caption = "Fornecedor",
              .Beside = true,
              .OnChange = reavaliar},
             {.Kind = ckCheckBox,
              .Name = "chkeFuncionario",
              .Field = "eFuncionario",
              .Caption = "Funcionário",
              .Beside = true,
              .OnChange = reavaliar,
              .Into = &chkeFuncionario},
             {.Kind = ckCheckBox,
              .Name = "chkeCliente",
              .Field = "eCliente",
              .Caption = "Cliente",
              .Beside = true,
              .OnChange = reavaliar,
              .Into = &chkeCliente},
             {.Kind = ckCheckBox,
              .Name = "chkeUsuario",
              .Field = "eUsuario",
              .Caption = "Usuário",
              .Beside = true,
              .Into = &chkeUsuario},
             {.Kind = ckCheckBox,
              .Name = "chkIgnorarAntifraude",
              .Field = "IgnorarAntifraude",
              .Caption = "Adicionar este cliente a lista branca (clientes web que não serão validados pelo sistema de "
                         "antifraude)",
              .OnChange = reavaliar,
              .Into = &chkIgnorarAntifraude},
             {.Kind = ckEdit,
              .Name = "edtOrvitaAccount_Id",
              .Field = "OrvitaAccount_Id",
              .Caption = "Orvita Account Identificação",
              .Width = 12,
              .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckEdit,
              .Name = "edtOrvitaAccount_Hash",
              .Field = "OrvitaAccount_Hash",
              .Caption = "Orvita Account Hash",
              .Beside = true,
              .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckMemo, .Name = "mmoObs", .Field = "Obs", .Caption = "Observações", .Lines = 4},
         }});
    // The navigator's locate button runs the person search of this form, which filters the master
    // down to the person chosen.
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Before the help item, which stays the menu's last.
    mniDefinirOrgaoPublico = new QAction(QStringLiteral("Definir como órgão público"), popMestre);
    mniDefinirOrgaoPublico->setObjectName(QStringLiteral("mniDefinirOrgaoPublico"));
    popMestre->insertAction(mniSepAjuda, mniDefinirOrgaoPublico);
    // The screens about persons that have no main-menu item: the quick registrations the sales
    // screens use and the lists of clients, each while it is in the program.
    // clang-format off
    AdicionarAbridoresMenu({
        {"mniNegativacao", "ExibirNegativacao", "Negativação"},
        {"mniCadPasse", "ExibirCadPessoaPasse", "Passes"},
        {"mniRelPasses", "ExibirRelPessoaPasse", "Relatório de passes"},
        {"mniAtivacaoClienteWeb", "ExibirAtivacaoClienteWeb", "Ativação de cliente do e-commerce"},
        {"mniCadastrarCliente", "mniCadastrarClienteClick", "Novo cadastro de cliente"},
        {"mniCadastrarIdoso", "mniCadastrarIdosoClick", "Novo cadastro de Idoso"},
        {"mniCadastrarDeficiente", "mniCadastrarDeficienteClick", "Novo cadastro de Deficiente"},
        {"mniCadCrianca", "mniCadCriancaClick", "Novo cadastro de criança até 10 anos"},
        {"mniCadDependentes", "mniCadDependentesClick", "Dependentes"},
        {"mniCadastrarJovem", "mniCadastrarJovemClick", "Cadastro de identidade jovem"},
    });
    // clang-format on
    KyConnect(mniDefinirOrgaoPublico, &QAction::triggered, this, [this] { mniDefinirOrgaoPublicoClick(); });

    // Creates a dataset and its data source under one name and stores them in the two members
    // passed by reference. Pessoa_Id is the linking field, so a detail follows the current person
    // unless its link is changed afterwards.
    auto detalhe = [this](const char* nome, TKyZDataSet*& ds, TKyDataSource*& dts) {
        ds = CriarDetalhe(nome, dts, QStringLiteral("Pessoa_Id"));
    };
    detalhe("EndRes", dsEndRes, dtsEndRes);
    detalhe("Contato", dsContato, dtsContato);
    detalhe("Fisica", dsFisica, dtsFisica);
    detalhe("Juridica", dsJuridica, dtsJuridica);
    detalhe("Empresa", dsEmpresa, dtsEmpresa);
    detalhe("Situacao", dsSituacao, dtsSituacao);
    detalhe("PessoaColigada", dsPessoaColigada, dtsPessoaColigada);
    detalhe("Funcionario", dsFuncionario, dtsFuncionario);
    detalhe("PessoaParceiro", dsPessoaParceiro, dtsPessoaParceiro);
    // The leaves follow the employee row, the site users the partner row.
    detalhe("Afastamento", dsAfastamento, dtsAfastamento);
    // The dataset was just created as a detail of the person; both the master source and the
    // linking field have to change together, since PessoaAfastamento-style rows carry
    // PessoaFuncionario_Id. It has to come after the "Funcionario" detail, which is what fills
    // dtsFuncionario.
    dsAfastamento->setMasterSource(dtsFuncionario);
    dsAfastamento->setDetailFields(QStringLiteral("PessoaFuncionario_Id"));
    detalhe("PessoaParceiroUsuario", dsPessoaParceiroUsuario, dtsPessoaParceiroUsuario);
    // Makes a chain of three levels: person, partner row, site users. As with the leaves, the
    // middle dataset must already exist when its data source is used here.
    dsPessoaParceiroUsuario->setMasterSource(dtsPessoaParceiro);
    dsPessoaParceiroUsuario->setDetailFields(QStringLiteral("PessoaParceiro_Id"));

    // For pages that show one row per person: it can be edited, posted, cancelled and refreshed,
    // but the navigator offers neither insert nor delete. The address, individual, legal-entity
    // and group-company pages share this set.
    const TSet<TKywwNavButtonStyle> satelite = {nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    pagEndRes = MontarPagina(this, {.Name = "pagEndRes",
                                    .Title = "Endereço",
                                    .Subtitle = "Endereço da pessoa.",
                                    .Source = dtsEndRes,
                                    .Rows = {{.Kind = ckNavigator, .Name = "navEndRes", .Buttons = satelite}}});
    frmEndereco = new TFrameEndereco(pagEndRes);
    frmEndereco->setObjectName(QStringLiteral("frmEndereco"));
    // The frame brings its own controls for the address, so the page itself is built with nothing
    // but the navigator and the frame is bound to the same data source.
    frmEndereco->Vincular(dtsEndRes);
    // The frame takes the space left under the navigator through the stretch factor 1. The cast
    // guards against a page laid out by something other than a box layout, in which case the frame
    // is not added to it.
    if (auto* caixa = qobject_cast<QBoxLayout*>(pagEndRes->layout()))
        caixa->addWidget(frmEndereco, 1);

    // A person may have several contacts, so this page uses a grid and, unlike the single-row
    // pages, its navigator can insert and delete.
    pagContato =
        MontarPagina(this, {.Name = "pagContato",
                            .Title = "Contatos",
                            .Subtitle = "Cadastro e manutenção de contatos da pessoa.",
                            .Source = dtsContato,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navContato",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                     {.Kind = ckGrid, .Name = "grdContato", .Into = &grdContato}}});
    // The button sits in the department cell; Preparar gives that column its ellipsis each time
    // the contacts open.
    grdContato->OnEditButtonClick = [this](TDBGrid&) { grdContatoEditButtonClick(); };
    // Tab walks the cells of a contact being typed; otherwise it leaves the grid.
    dtsContato->OnStateChange = [this](DataSource&) {
        // Only dgTabs is changed; the other options are read back from the grid and kept. The
        // handler runs on each change of state, so the option goes off again after a post or a
        // cancel.
        grdContato->setOptions(grdContato->Options().with(dgTabs, dsContato->IsEditing()));
    };

    // Fields shown with a code and a name, such as Profissao_Id and Profissao_Nome, follow one
    // pattern: the code can be typed or searched, and the name beside it is read-only and skipped
    // by Tab.
    pagFisica = MontarPagina(
        this,
        {.Name = "pagFisica",
         .Title = "Pessoa física",
         .Subtitle = "Documentos e dados pessoais da pessoa física.",
         .Source = dtsFisica,
         .Rows = {
             {.Kind = ckNavigator, .Name = "navFisica", .Buttons = satelite},
             {.Kind = ckEdit, .Name = "edtCPF", .Field = "CPF", .Caption = "CPF", .Width = 16},
             {.Kind = ckComboBox,
              .Name = "cbxSexo",
              .Field = "Sexo",
              .Caption = "Sexo",
              .Width = 15,
              .Beside = true,
              .Items = {"Masculino", "Feminino", "Não informado"},
              .Style = csDropDownList},
             {.Kind = ckEdit, .Name = "edtRG", .Field = "RG", .Caption = "RG", .Width = 16},
             {.Kind = ckEdit,
              .Name = "edtEmissaoRG",
              .Field = "EmissaoRG",
              .Caption = "Emissão",
              .Width = 12,
              .Beside = true},
             {.Kind = ckComboEdit,
              .Name = "edtDataNascimento",
              .Field = "DataNascimento",
              .Caption = "Data nascimento",
              .Width = 12,
              .OnButtonClick = [this](QObject*) { edtDataNascimentoButtonClick(); },
              .Beside = true},
             {.Kind = ckComboBox,
              .Name = "cbxEstadoCivil",
              .Field = "EstadoCivil",
              .Caption = "Estado civil",
              .Width = 15,
              .Items = {"SOLTEIRO", "CASADO", "DESQUITADO", "DIVORCIADO", "VIUVO"},
              .Style = csDropDownList},
             {.Kind = ckComboBox,
              .Name = "cbxTratamento",
              .Field = "Tratamento",
              .Caption = "Tratamento",
              .Width = 8,
              .Beside = true,
              .Items = {"SR.A", "DR.A"},
              .Style = csDropDownList},
             {.Kind = ckComboEdit,
              .Name = "edtProfissao_Id",
              .Field = "Profissao_Id",
              .Caption = "Profissão",
              .Width = 8,
              .OnButtonClick = [this](QObject*) { edtProfissao_IdButtonClick(); }},
             {.Kind = ckEdit,
              .Name = "edtProfissao_Nome",
              .Field = "Profissao_Nome",
              .Beside = true,
              .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckEdit, .Name = "edtLocalTrabalho", .Field = "LocalTrabalho", .Caption = "Local de trabalho"},
             {.Kind = ckEdit, .Name = "edtCTPS", .Field = "CTPS", .Caption = "CTPS", .Width = 15},
             {.Kind = ckEdit,
              .Name = "edtSerieCTPS",
              .Field = "SerieCTPS",
              .Caption = "Série",
              .Width = 8,
              .Beside = true},
             {.Kind = ckEdit,
              .Name = "edtTituloEleitoral",
              .Field = "TituloEleitoral",
              .Caption = "Título eleitoral",
              .Width = 15},
             {.Kind = ckEdit,
              .Name = "edtZonaEleitoral",
              .Field = "ZonaEleitoral",
              .Caption = "Zona",
              .Width = 8,
              .Beside = true},
             {.Kind = ckEdit,
              .Name = "edtSecaoEleitoral",
              .Field = "SecaoEleitoral",
              .Caption = "Seção",
              .Width = 8,
              .Beside = true},
             {.Kind = ckEdit,
              .Name = "edtNomePai",
              .Field = "NomePai",
              .Caption = "Nome do pai",
              .CharCase = ecUpperCase},
             {.Kind = ckEdit,
              .Name = "edtNomeMae",
              .Field = "NomeMae",
              .Caption = "Nome da mãe",
              .CharCase = ecUpperCase},
         }});

    // "Órgão público?" calls the same re-evaluation as the main page's controls. The mark can also
    // be set without visiting this page, through mniDefinirOrgaoPublicoClick.
    pagJuridica = MontarPagina(
        this,
        {.Name = "pagJuridica",
         .Title = "Pessoa jurídica",
         .Subtitle = "Registros da pessoa jurídica.",
         .Source = dtsJuridica,
         .Rows = {
             {.Kind = ckNavigator, .Name = "navJuridica", .Buttons = satelite},
             {.Kind = ckEdit, .Name = "edtCNPJ", .Field = "CNPJ", .Caption = "CNPJ", .Width = 20},
             {.Kind = ckComboBox,
              .Name = "cbxTipoPessoa",
              .Field = "TipoPessoa",
              .Caption = "Tipo",
              .Width = 12,
              .Beside = true,
              .Items = {"MATRIZ", "FILIAL", "DEPOSITO"},
              .Style = csDropDownList},
             {.Kind = ckCheckBox,
              .Name = "chkePublico",
              .Field = "ePublico",
              .Caption = "Órgão público?",
              .Beside = true,
              .OnChange = reavaliar},
             {.Kind = ckComboEdit,
              .Name = "edtRamoAtividade_Id",
              .Field = "RamoAtividade_Id",
              .Caption = "Ramo de atividade",
              .Width = 8,
              .OnButtonClick = [this](QObject*) { edtRamoAtividade_IdButtonClick(); }},
             {.Kind = ckEdit,
              .Name = "edtRamoAtividade_Descricao",
              .Field = "RamoAtividade_Descricao",
              .Beside = true,
              .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckEdit,
              .Name = "edtAberturaFirma",
              .Field = "AberturaFirma",
              .Caption = "Abertura da firma",
              .Width = 12},
             {.Kind = ckEdit,
              .Name = "edtInscricaoEstadual",
              .Field = "InscricaoEstadual",
              .Caption = "Inscrição estadual",
              .Width = 20},
             {.Kind = ckEdit,
              .Name = "edtInscricaoMunicipal",
              .Field = "InscricaoMunicipal",
              .Caption = "Inscrição municipal",
              .Width = 20,
              .Beside = true},
             {.Kind = ckEdit, .Name = "edtJucer", .Field = "Jucer", .Caption = "Jucer", .Width = 20, .Beside = true},
         }});

    // The two optional edits are kept in members because they are governed from elsewhere:
    // HabilitarPaginas enables them by permission, and FormCreate hides the percentage when the
    // feature is off.
    pagEmpresa = MontarPagina(
        this, {.Name = "pagEmpresa",
               .Title = "Empresa",
               .Subtitle = "Dados da empresa do grupo.",
               .Source = dtsEmpresa,
               .Rows = {
                   {.Kind = ckNavigator, .Name = "navEmpresa", .Buttons = satelite},
                   {.Kind = ckEdit, .Name = "edtCodigo", .Field = "Codigo", .Caption = "Código", .Width = 10},
                   {.Kind = ckEdit,
                    .Name = "edtTAR",
                    .Field = "TAR",
                    .Caption = "TAR",
                    .Width = 20,
                    .Beside = true,
                    .Into = &edtTAR},
                   {.Kind = ckEdit,
                    .Name = "edtPercentualIntermediacao",
                    .Field = "PercentualIntermediacao",
                    .Caption = "Intermediação percentagem",
                    .Width = 10,
                    .Beside = true,
                    .Into = &edtPercentualIntermediacao},
               }});

    // There is no navigator and no source of its own, because the classification is a column of
    // Pessoa: the edits work on dsMestre and are saved with the main page's record.
    pagCliente = MontarPagina(this, {.Name = "pagCliente",
                                     .Title = "Cliente",
                                     .Subtitle = "Classificação do cliente.",
                                     .Rows = {
                                         {.Kind = ckComboEdit,
                                          .Name = "edtClassifCliente_Id",
                                          .Field = "ClassifCliente_Id",
                                          .Caption = "Classificação",
                                          .Width = 8,
                                          .OnButtonClick = [this](QObject*) { edtClassifCliente_IdButtonClick(); }},
                                         {.Kind = ckEdit,
                                          .Name = "edtClassifCliente_Descricao",
                                          .Field = "ClassifCliente_Descricao",
                                          .Beside = true,
                                          .ReadOnly = true,
                                          .TabStop = false},
                                     }});

    MontarPaginasFuncionarioParceiro();

    // The navigator can insert but neither edit nor delete, in line with the handlers in Preparar
    // that treat the situations as a history.
    pagSituacao = MontarPagina(
        this,
        {.Name = "pagSituacao",
         .Title = "Situação",
         .Subtitle = "Histórico de situações da pessoa.",
         .Source = dtsSituacao,
         .Rows = {{.Kind = ckNavigator, .Name = "navSituacao", .Buttons = {nbsInsert, nbsPost, nbsCancel, nbsRefresh}},
                  {.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao}}});
    // Not stored anywhere: the grid passed in becomes its parent and deletes it.
    new cadPessoa::TFiltroTeclasSituacao(grdSituacao);

    pagColigada = MontarPagina(this, {.Name = "pagColigada",
                                      .Title = "Coligada",
                                      .Subtitle = "Pessoas coligadas ao cliente.",
                                      .Source = dtsPessoaColigada,
                                      .Rows = {
                                          {.Kind = ckNavigator,
                                           .Name = "navPessoaColigada",
                                           .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                          {.Kind = ckComboEdit,
                                           .Name = "edtPessoa_Id_Coligada",
                                           .Field = "Pessoa_Id_Coligada",
                                           .Caption = "Pessoa coligada",
                                           .Width = 8,
                                           .OnButtonClick = [this](QObject*) { edtPessoa_Id_ColigadaButtonClick(); }},
                                          {.Kind = ckEdit,
                                           .Name = "edtColigada_Nome",
                                           .Field = "Coligada_Nome",
                                           .Beside = true,
                                           .ReadOnly = true,
                                           .TabStop = false},
                                      }});
}

// Ties each page to the datasets it shows, then prepares the data, and last adjusts the controls
// that depend on a parameter or on the audit list. The base must run first.
void TFCadPessoa::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master is linked for posting alone, since it has to stay open while the user walks
    // through the other pages.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // Detail datasets are opened and closed with their page. That is why Preparar describes them
    // without opening them, and why code that may run while another page is showing tests Active()
    // first.
    FPageLinks->Add(pagEndRes, {dsEndRes}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagContato, {dsContato}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagFisica, {dsFisica}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagJuridica, {dsJuridica}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagEmpresa, {dsEmpresa}, {paOpen, paClose, paPost});
    // This page shows master fields, so it is linked to dsMestre again, and as on the main page
    // just to post it.
    FPageLinks->Add(pagCliente, {dsMestre}, {paPost});
    // Two datasets on one page: the employee row comes before its leaves, which take their master
    // from it. The partner page below follows the same order with its site users.
    FPageLinks->Add(pagFuncionario, {dsFuncionario, dsAfastamento}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagParceiro, {dsPessoaParceiro, dsPessoaParceiroUsuario}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagSituacao, {dsSituacao}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagColigada, {dsPessoaColigada}, {paOpen, paClose, paPost});
    Preparar();
    // The intermediation fee is a feature the operator turns on.
    edtPercentualIntermediacao->setVisible(GetParametro().AsString(QStringLiteral("HabilitarIntermediacao"))
                                           == QStringLiteral("S"));
    // The table is consulted when the form is created, so a permission granted while it is open
    // shows up the next time the form is created.
    navFuncionarioAuditoriaLGPD->setEnabled(PossuiAcessoAuditoriaLGPD());
}

void TFCadPessoa::FormShow()
{
    TFBaseAssDBMap::FormShow();
    // Applied after the base has shown the form, and again at each showing. The box merely
    // displays eUsuario, a field described as read-only.
    chkeUsuario->setEnabled(false);
}

void TFCadPessoa::AssistenteActivePageChanged()
{
    TFBaseAssDBMap::AssistenteActivePageChanged();
    // The window of old addresses accompanies the address page: entering the page selects in it,
    // and arriving on another page closes the window if one is found.
    if (Assistente->activePage() == pagEndRes)
        SelecionarPaginaEnderecoAntigo(0);
    else if (TFConsEnderecoAntigo* antigo = FindForm<TFConsEnderecoAntigo>())
        antigo->close();
}

void TFCadPessoa::FormClose(TCloseAction& Action)
{
    TFBaseAssDBMap::FormClose(Action);
    // The old-address window is a separate form, so closing this one would otherwise leave it on
    // the screen without the person it refers to.
    if (TFConsEnderecoAntigo* antigo = FindForm<TFConsEnderecoAntigo>())
        antigo->close();
}

bool TFCadPessoa::TemRegistro() const
{
    // A person being inserted counts as a record. This matters because the form opens with no
    // rows, and the pages must become available for someone not yet saved.
    return dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
}

// Says which type the pages should follow at this moment, before the choice has necessarily
// reached the field. With the master closed there is no type, and the empty text matches neither
// kind.
QString TFCadPessoa::TipoAtual() const
{
    if (!dsMestre->Active())
        return QString();
    // In browse the field is the truth, and an empty combo has nothing better to offer. While
    // editing, the combo wins: changing a saved "Fisica" to "Juridica" returns "Juridica" at once,
    // so the pages switch before the post.
    if (dsMestre->State() == TDataSetState::dsBrowse || cbxTipo->Text().isEmpty())
        return dsMestre->FieldByName(QStringLiteral("Tipo")).AsString();
    return cbxTipo->Text();
}

void TFCadPessoa::Reavaliar()
{
    // Pages come first, then buttons, so that the buttons are updated with the new set of enabled
    // pages already in force.
    HabilitarPaginas();
    AtualizarBotoes();
}

// Works out from the record, its type, its role marks and the user's permissions which pages and
// controls are available, and keeps the marks and captions consistent with the type. It can run
// many times during one edit, so each step sets a state outright and does not depend on the
// previous one.
void TFCadPessoa::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // Kept in a member because VerificarSalvarMestre hands it to the account routine; a save uses
    // the value read at the latest evaluation.
    FApiOrvitaAccount_Enabled = GetParametro().AsBoolean(QStringLiteral("ApiOrvitaAccount_Enabled"));
    const bool registro = TemRegistro();
    const QString tipo = TipoAtual();
    // An empty type makes both tests false, so neither the individual nor the legal-entity page is
    // offered until a type is known.
    const bool fisica = tipo == QStringLiteral("Fisica");
    const bool juridica = tipo == QStringLiteral("Juridica");
    // Reads a role mark from the dataset's field, not from the check box. No row counts as
    // unmarked, and so does any value other than 1.
    auto marcado = [this](const char* campo) {
        return dsMestre->Active() && !dsMestre->IsEmpty()
               && dsMestre->FieldByName(QLatin1String(campo)).AsInteger() == 1;
    };
    const bool empresa = marcado("eEmpresa");
    const bool cliente = marcado("eCliente");
    // Being marked as an employee or a company is not enough: the user also needs the permission
    // for that registry, and the same two answers decide the page and the check box.
    const bool funcionario = DM->ActionList.Permitido("actCadFuncionario");
    const bool cadEmpresa = DM->ActionList.Permitido("actCadEmpresa");

    // Example: a saved "Juridica" with eCliente = 1 and the other marks at 0 gets address,
    // contacts, legal entity, client, related person and situation, while individual, employee and
    // company stay off. Without a record, all of the pages set here are off.
    pagEndRes->setPageEnabled(registro);
    pagContato->setPageEnabled(registro);
    pagFisica->setPageEnabled(registro && fisica);
    pagJuridica->setPageEnabled(registro && juridica);
    pagEmpresa->setPageEnabled(registro && empresa && cadEmpresa);
    pagCliente->setPageEnabled(registro && cliente);
    pagColigada->setPageEnabled(registro && cliente);
    pagSituacao->setPageEnabled(registro);
    // Unlike the employee and company pages, this one depends on no mark of the person: a record
    // and the permission suffice.
    pagParceiro->setPageEnabled(registro && DM->ActionList.Permitido("actCadastroParceiro"));
    pagFuncionario->setPageEnabled(registro && marcado("eFuncionario") && funcionario);
    // An employee must be an individual and a group company a legal entity. The boxes are disabled
    // for the wrong type here, and a mark left over from the previous type is cleared further
    // down.
    chkeFuncionario->setEnabled(fisica && funcionario);
    chkeEmpresa->setEnabled(juridica && cadEmpresa);
    // These two depend on permission alone; the page that holds them already requires a company
    // record.
    edtTAR->setEnabled(DM->ActionList.Permitido("actPermitirAlterarTAR"));
    edtPercentualIntermediacao->setEnabled(DM->ActionList.Permitido("actPermiteAlterarIntermediacaoPercentagem"));
    // The antifraud exemption applies to clients, so the box needs the client mark in addition to
    // the permission.
    chkIgnorarAntifraude->setEnabled(registro && cliente && DM->ActionList.Permitido("actIgnorarAntifraude"));
    mniDefinirOrgaoPublico->setEnabled(juridica);

    // Fields can be written only while the record is being edited; in browse the saved marks are
    // left as they are, whatever the type.
    if (dsMestre->IsEditing()) {
        // Someone marked as employee and then changed to "Juridica" loses the mark: eFuncionario
        // goes from 1 to 0. The test for a non-zero value avoids a needless write, and stops a
        // repeated evaluation from writing again.
        if (juridica && dsMestre->FieldByName(QStringLiteral("eFuncionario")).AsInteger() != 0)
            dsMestre->FieldByName(QStringLiteral("eFuncionario")).setAsInteger(0);
        // The mirror case: a group company changed to "Fisica" has eEmpresa set back to 0.
        if (fisica && dsMestre->FieldByName(QStringLiteral("eEmpresa")).AsInteger() != 0)
            dsMestre->FieldByName(QStringLiteral("eEmpresa")).setAsInteger(0);
    }
    const QString nome = juridica ? QStringLiteral("Razão social") : QStringLiteral("Nome");
    const QString nomeUsual = juridica ? QStringLiteral("Nome de fantasia") : QStringLiteral("Nome usual");
    // The display label lives in the dataset's fields, which can be reached only while it is open.
    // The captions on the page are set below in either case.
    if (dsMestre->Active()) {
        dsMestre->FieldByName(QStringLiteral("Nome")).setDisplayLabel(nome);
        dsMestre->FieldByName(QStringLiteral("NomeUsual")).setDisplayLabel(nomeUsual);
    }
    edtNome->setLabelCaption(nome);
    edtNomeUsual->setLabelCaption(nomeUsual);
}

// Locks the e-mail of a client who is active on the web, unless the user has the permission. It
// must run for each row shown, since AtivoWeb differs from person to person; the handlers
// installed in Preparar see to that.
void TFCadPessoa::AplicarBloqueioEmail()
{
    // All three conditions are needed: no permission, a current row and AtivoWeb = 1. The
    // emptiness test precedes the field, so an empty opening leaves the edit unlocked.
    const bool bloqueado = !DM->ActionList.Permitido("actPermitirAlterarEmail") && !dsMestre->IsEmpty()
                           && dsMestre->FieldByName(QStringLiteral("AtivoWeb")).AsInteger() == 1;
    edteMailWeb->setReadOnly(bloqueado);
    // While locked, Tab passes over the edit but a click still reaches it, so the text can be
    // selected. Unlocked, it takes focus both ways again.
    edteMailWeb->setFocusPolicy(bloqueado ? Qt::ClickFocus : Qt::StrongFocus);
}

// Describes each table, its joins and its fields, and installs the handlers that enforce the
// rules. In a field description FieldName is the name the controls use and Origin the column it
// comes from, and the two may differ. Nothing but the master is opened here.
void TFCadPessoa::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // The usual flags of a column the user may change. Columns without ffInsert and ffModify, such
    // as names that come from a join, are shown but not written.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // The handlers made with std::bind_front keep the address of this object, not of the local
    // reference, so they stay valid after Preparar returns as long as the object itself lives.
    TEvento& evento = GetEvento();

    dsMestre->setIdField(QStringLiteral("Id"));
    // The filter "Pessoa.Id IS NULL" matches nobody, because Id is the key. The screen thus opens
    // empty instead of loading the whole registry, and Filtrar later replaces the condition with
    // the id of the person wanted.
    dsMestre->Metadata().Describe(
        {.TableName = "Pessoa",
         .Joins = "LEFT JOIN PessoaClassificacaoCliente AS ClassifCliente"
                  " ON ClassifCliente.Id = Pessoa.PessoaClassificacaoCliente_Id",
         .Filter = "Pessoa.Id IS NULL",
         .Order = "Pessoa.Nome"},
        {
            {.FieldName = "Id",
             .Origin = "Pessoa.Id",
             .DataType = ftInteger,
             .DisplayLabel = "Ident.",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Tipo",
             .Origin = "Pessoa.Tipo",
             .DataType = ftString,
             .DisplayLabel = "Tipo de pessoa",
             .DefaultValue = "Fisica",
             .Flags = editado | ffRequired},
            {.FieldName = "Nome",
             .Origin = "Pessoa.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome",
             .Flags = editado | ffRequired},
            {.FieldName = "NomeUsual",
             .Origin = "Pessoa.NomeUsual",
             .DataType = ftString,
             .DisplayLabel = "Nome usual",
             .Flags = editado | ffRequired},
            {.FieldName = "Telefone1",
             .Origin = "Pessoa.Telefone1",
             .DataType = ftString,
             .DisplayLabel = "Tel. residencial",
             .Flags = editado},
            {.FieldName = "Telefone2",
             .Origin = "Pessoa.Telefone2",
             .DataType = ftString,
             .DisplayLabel = "Tel. comercial",
             .Flags = editado},
            {.FieldName = "Telefone3",
             .Origin = "Pessoa.Telefone3",
             .DataType = ftString,
             .DisplayLabel = "Tel. celular",
             .Flags = editado},
            {.FieldName = "eMailWeb",
             .Origin = "Pessoa.eMailWeb",
             .DataType = ftString,
             .DisplayLabel = "E-mail",
             .Flags = editado},
            {.FieldName = "AtivoWeb", .Origin = "Pessoa.AtivoWeb", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
            {.FieldName = "HomePage",
             .Origin = "Pessoa.HomePage",
             .DataType = ftString,
             .DisplayLabel = "Site",
             .Flags = editado},
            {.FieldName = "eEmpresa",
             .Origin = "Pessoa.eEmpresa",
             .DataType = ftInteger,
             .DisplayLabel = "Empresa do grupo",
             .DefaultValue = 0,
             .Flags = editado | ffRequired},
            {.FieldName = "eFornecedor",
             .Origin = "Pessoa.eFornecedor",
             .DataType = ftInteger,
             .DisplayLabel = "Fornecedor",
             .DefaultValue = 0,
             .Flags = editado | ffRequired},
            {.FieldName = "eFuncionario",
             .Origin = "Pessoa.eFuncionario",
             .DataType = ftInteger,
             .DisplayLabel = "Funcionário",
             .DefaultValue = 0,
             .Flags = editado | ffRequired},
            {.FieldName = "eCliente",
             .Origin = "Pessoa.eCliente",
             .DataType = ftInteger,
             .DisplayLabel = "Cliente",
             .DefaultValue = 0,
             .Flags = editado | ffRequired},
            {.FieldName = "eUsuario",
             .Origin = "Pessoa.eUsuario",
             .DataType = ftInteger,
             .DisplayLabel = "Usuário",
             .Flags = ffReadOnly},
            {.FieldName = "Obs",
             .Origin = "Pessoa.Obs",
             .DataType = ftMemo,
             .DisplayLabel = "Observações",
             .Flags = editado},
            {.FieldName = "ClassifCliente_Id",
             .Origin = "Pessoa.PessoaClassificacaoCliente_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Classificação",
             .Flags = editado,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // The lookup is handed the code and the description together, so a typed code
                     // brings its text with it. The description belongs to the joined table and is
                     // read-only for the user, hence it is not left to be typed. The other coded
                     // fields of this form use the same call.
                     GetEvento().LookupSetText(
                         dsMestre->FieldByName(QStringLiteral("ClassifCliente_Id")),
                         dsMestre->FieldByName(QStringLiteral("ClassifCliente_Descricao")), QStringLiteral("Id"),
                         QStringLiteral("Descricao"), QStringLiteral("PessoaClassificacaoCliente"), QString(), text,
                         QStringLiteral("Classificação de cliente não cadastrada ou indisponível: %d"));
                 }},
            {.FieldName = "ClassifCliente_Descricao",
             .Origin = "ClassifCliente.Descricao",
             .DataType = ftString,
             .DisplayLabel = "Classificação descrição",
             .Flags = ffReadOnly},
            {.FieldName = "ImportaFolha",
             .Origin = "Pessoa.ImportaFolha",
             .DataType = ftInteger,
             .Flags = ffReadOnly | ffHide},
            {.FieldName = "IgnorarAntifraude",
             .Origin = "Pessoa.IgnorarAntifraude",
             .DataType = ftInteger,
             .DisplayLabel = "Lista branca",
             .DefaultValue = 0,
             .Flags = editado | ffRequired},
            {.FieldName = "OrvitaAccount_Id",
             .Origin = "Pessoa.OrvitaAccount_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Orvita Account Identificação",
             .Flags = ffReadOnly},
            {.FieldName = "OrvitaAccount_Hash",
             .Origin = "Pessoa.OrvitaAccount_Hash",
             .DataType = ftString,
             .DisplayLabel = "Orvita Account Hash",
             .Flags = editado},
        });
    // Runs before the record leaves the editing state, so a refused name or e-mail leaves the user
    // still editing, with the faulty control pointed out.
    dsMestre->BeforePost = [this](DataSet&) { VerificarSalvarMestre(); };
    // Refusing in BeforeEdit stops the change before the first key is typed, not at the save.
    // Inserting is not checked, since a new person cannot have been imported yet.
    dsMestre->BeforeEdit = [this](DataSet&) { VerificarImportadoFolha(); };
    dsMestre->BeforeDelete = [this](DataSet&) { VerificarImportadoFolha(); };
    // A modification is compared and logged before it is written; a deletion first removes the
    // rows that refer to the person. An insertion needs neither.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukModify)
            DM->LogLGPDCompararCadastro(*dsMestre, dsMestre->FieldByName(QStringLiteral("Id")));
        else if (kind == ukDelete)
            ExcluirSatelites();
    };
    // Covers an opening that brings no row, where the e-mail has to be unlocked as well.
    dsMestre->AfterOpen = [this](DataSet&) { AplicarBloqueioEmail(); };
    // On each change of record the lock is evaluated again and the e-mail is remembered as it
    // stood on arrival, before the user can alter it.
    dsMestre->AfterScroll = [this](DataSet&) {
        AplicarBloqueioEmail();
        // Kept trimmed, and read again by VerificarSalvarMestre as EmailOriginal; it does not
        // change while the record is being edited.
        FEmailWebOriginal = dsMestre->FieldByName(QStringLiteral("eMailWeb")).AsString().trimmed();
    };

    // Each detail uses the master's connection. Work on both can then belong to one transaction,
    // which the deletion of a person with its satellites depends on.
    dsEndRes->setConnection(dsMestre->Connection());
    dsEndRes->setIdField(QStringLiteral("Id"));
    // Restricts the page to the two address types it edits; a new row starts as "Residencial". The
    // joins climb from locality to state, region and country, and are LEFT JOINs so that an
    // address without a locality still appears, with those names empty.
    dsEndRes->Metadata().Describe(
        {.TableName = "PessoaEndereco",
         .Joins = "LEFT JOIN Localidade ON Localidade.Id = PessoaEndereco.Localidade_Id"
                  " LEFT JOIN UF ON UF.Id = Localidade.UF_Id"
                  " LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
                  " LEFT JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id"
                  " LEFT JOIN LocalidadeLogradouro ON LocalidadeLogradouro.Id = PessoaEndereco.LocalidadeLogradouro_Id",
         .Filter = "PessoaEndereco.Tipo IN ('Residencial', 'Comercial') "},
        {
            {.FieldName = "Id",
             .Origin = "PessoaEndereco.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Pessoa_Id",
             .Origin = "PessoaEndereco.Pessoa_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "Tipo",
             .Origin = "PessoaEndereco.Tipo",
             .DataType = ftString,
             .DisplayLabel = "Tipo",
             .DefaultValue = "Residencial",
             .Flags = ffInsert | ffModify | ffHide},
            // Required through the frame's check before the post: the dataset's own required check
            // would run first and refuse with its message instead, away from the locality edit.
            {.FieldName = "Localidade_Id",
             .Origin = "PessoaEndereco.Localidade_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Localidade",
             .Flags = editado},
            {.FieldName = "Localidade_Nome",
             .Origin = "Localidade.Nome",
             .DataType = ftString,
             .DisplayLabel = "Localidade nome",
             .Flags = ffReadOnly},
            {.FieldName = "UF_Sigla",
             .Origin = "UF.Sigla",
             .DataType = ftString,
             .DisplayLabel = "UF",
             .Flags = ffReadOnly},
            {.FieldName = "Pais_Nome",
             .Origin = "Pais.Nome",
             .DataType = ftString,
             .DisplayLabel = "País",
             .Flags = ffReadOnly},
            {.FieldName = "LocalidadeBairro_Id",
             .Origin = "PessoaEndereco.LocalidadeBairro_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Bairro",
             .Flags = editado},
            // The coded district's and street's names are kept in the free-text columns as well.
            {.FieldName = "Bairro_Nome",
             .Origin = "PessoaEndereco.Bairro",
             .DataType = ftString,
             .DisplayLabel = "Bairro nome",
             .Flags = editado},
            {.FieldName = "LocalidadeLogradouro_Id",
             .Origin = "PessoaEndereco.LocalidadeLogradouro_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Logradouro",
             .Flags = editado},
            {.FieldName = "Logradouro_Nome",
             .Origin = "PessoaEndereco.Logradouro",
             .DataType = ftString,
             .DisplayLabel = "Logradouro nome",
             .Flags = editado},
            {.FieldName = "Logradouro_Complemento",
             .Origin = "LocalidadeLogradouro.Complemento",
             .DataType = ftString,
             .DisplayLabel = "Logradouro complemento",
             .Flags = ffReadOnly},
            {.FieldName = "Numero",
             .Origin = "PessoaEndereco.Numero",
             .DataType = ftString,
             .DisplayLabel = "Número",
             .Flags = editado},
            {.FieldName = "Complemento",
             .Origin = "PessoaEndereco.Complemento",
             .DataType = ftString,
             .DisplayLabel = "Complemento",
             .Flags = editado},
            {.FieldName = "CEP",
             .Origin = "PessoaEndereco.CEP",
             .DataType = ftString,
             .DisplayLabel = "CEP",
             .Flags = editado},
            {.FieldName = "CaixaPostal",
             .Origin = "PessoaEndereco.CaixaPostal",
             .DataType = ftInteger,
             .DisplayLabel = "Caixa postal",
             .Flags = editado},
            {.FieldName = "LocalidadeCEP_Id",
             .Origin = "PessoaEndereco.LocalidadeCEP_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
        });
    // The fields are made anew by every opening of the page.
    dsEndRes->AfterOpen = [this](DataSet&) { frmEndereco->LigarEventos(true); };
    // The address is validated by the frame that edits it, which can point to its own control when
    // something is missing.
    dsEndRes->BeforePost = [this](DataSet&) { frmEndereco->ValidarEndereco(); };

    dsContato->setConnection(dsMestre->Connection());
    dsContato->setIdField(QStringLiteral("Id"));
    // The department is joined with a LEFT JOIN, so a contact whose department is gone still
    // shows. Note that Telefone is read from and written to the column Fone.
    dsContato->Metadata().Describe(
        {.TableName = "PessoaContato",
         .Joins = "LEFT JOIN Departamento ON Departamento.Id = PessoaContato.Departamento_Id",
         .Order = "PessoaContato.Nome"},
        {
            {.FieldName = "Id",
             .Origin = "PessoaContato.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Pessoa_Id",
             .Origin = "PessoaContato.Pessoa_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "Nome",
             .Origin = "PessoaContato.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome",
             .DisplayWidth = 30,
             .Flags = editado | ffRequired},
            {.FieldName = "Departamento_Id",
             .Origin = "PessoaContato.Departamento_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Departamento",
             .DisplayWidth = 8,
             .Flags = editado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // The typed department code also brings its description, so the grid shows
                     // the new text before the row is saved.
                     GetEvento().LookupSetText(dsContato->FieldByName(QStringLiteral("Departamento_Id")),
                                               dsContato->FieldByName(QStringLiteral("Departamento_Descricao")),
                                               QStringLiteral("Id"), QStringLiteral("Descricao"),
                                               QStringLiteral("Departamento"), QString(), text,
                                               QStringLiteral("Departamento não cadastrado ou indisponível: %d"));
                 }},
            {.FieldName = "Departamento_Descricao",
             .Origin = "Departamento.Descricao",
             .DataType = ftString,
             .DisplayLabel = "Departamento descrição",
             .DisplayWidth = 25,
             .Flags = ffReadOnly},
            {.FieldName = "Telefone",
             .Origin = "PessoaContato.Fone",
             .DataType = ftString,
             .DisplayLabel = "Telefone",
             .DisplayWidth = 15,
             .Flags = editado},
            {.FieldName = "Ramal",
             .Origin = "PessoaContato.Ramal",
             .DataType = ftString,
             .DisplayLabel = "Ramal",
             .DisplayWidth = 6,
             .Flags = editado},
            {.FieldName = "Email",
             .Origin = "PessoaContato.eMail",
             .DataType = ftString,
             .DisplayLabel = "E-mail",
             .DisplayWidth = 30,
             .Flags = editado},
        });
    dsContato->AfterOpen = [this](DataSet&) {
        // Applied on each opening, as the page closes and reopens the contacts; the button leads
        // to grdContatoEditButtonClick.
        grdContato->SetButtonStyle(QStringLiteral("Departamento_Id"), cbsEllipsis);
    };

    dsFisica->setConnection(dsMestre->Connection());
    dsFisica->setIdField(QStringLiteral("Id"));
    // Several fields carry names of their own: CTPS is the column CarteiraTrabalho, SerieCTPS is
    // Serie, ZonaEleitoral is Zona and SecaoEleitoral is Secao. SQL written by hand has to use the
    // column names, the controls the field names.
    dsFisica->Metadata().Describe(
        {.TableName = "PessoaFisica", .Joins = "LEFT JOIN Profissao ON Profissao.Id = PessoaFisica.Profissao_Id"},
        {
            {.FieldName = "Id",
             .Origin = "PessoaFisica.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Pessoa_Id",
             .Origin = "PessoaFisica.Pessoa_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "CPF",
             .Origin = "PessoaFisica.CPF",
             .DataType = ftString,
             .DisplayLabel = "CPF",
             .Flags = editado | ffRequired,
             .OnSetText = std::bind_front(&TEvento::CPFSetText, &evento)},
            {.FieldName = "Sexo",
             .Origin = "PessoaFisica.Sexo",
             .DataType = ftString,
             .DisplayLabel = "Sexo",
             .Flags = editado | ffRequired},
            {.FieldName = "RG",
             .Origin = "PessoaFisica.RG",
             .DataType = ftString,
             .DisplayLabel = "RG",
             .Flags = editado},
            {.FieldName = "EmissaoRG",
             .Origin = "PessoaFisica.EmissaoRG",
             .DataType = ftDate,
             .DisplayLabel = "Emissão",
             .Flags = editado,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
            {.FieldName = "DataNascimento",
             .Origin = "PessoaFisica.DataNascimento",
             .DataType = ftDate,
             .DisplayLabel = "Data nascimento",
             .Flags = editado,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
            {.FieldName = "EstadoCivil",
             .Origin = "PessoaFisica.EstadoCivil",
             .DataType = ftString,
             .DisplayLabel = "Estado civil",
             .Flags = editado},
            {.FieldName = "Tratamento",
             .Origin = "PessoaFisica.Tratamento",
             .DataType = ftString,
             .DisplayLabel = "Tratamento",
             .Flags = editado},
            {.FieldName = "Profissao_Id",
             .Origin = "PessoaFisica.Profissao_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Profissão",
             .Flags = editado,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // Same pattern as the other codes, here with the text in the column Nome of
                     // Profissao.
                     GetEvento().LookupSetText(dsFisica->FieldByName(QStringLiteral("Profissao_Id")),
                                               dsFisica->FieldByName(QStringLiteral("Profissao_Nome")),
                                               QStringLiteral("Id"), QStringLiteral("Nome"),
                                               QStringLiteral("Profissao"), QString(), text,
                                               QStringLiteral("Profissão não cadastrada ou indisponível: %d"));
                 }},
            {.FieldName = "Profissao_Nome",
             .Origin = "Profissao.Nome",
             .DataType = ftString,
             .DisplayLabel = "Profissão nome",
             .Flags = ffReadOnly},
            {.FieldName = "LocalTrabalho",
             .Origin = "PessoaFisica.LocalTrabalho",
             .DataType = ftString,
             .DisplayLabel = "Local de trabalho",
             .Flags = editado},
            {.FieldName = "CTPS",
             .Origin = "PessoaFisica.CarteiraTrabalho",
             .DataType = ftString,
             .DisplayLabel = "CTPS",
             .Flags = editado},
            {.FieldName = "SerieCTPS",
             .Origin = "PessoaFisica.Serie",
             .DataType = ftString,
             .DisplayLabel = "Série",
             .Flags = editado},
            {.FieldName = "TituloEleitoral",
             .Origin = "PessoaFisica.TituloEleitoral",
             .DataType = ftString,
             .DisplayLabel = "Título eleitoral",
             .Flags = editado},
            {.FieldName = "ZonaEleitoral",
             .Origin = "PessoaFisica.Zona",
             .DataType = ftString,
             .DisplayLabel = "Zona",
             .Flags = editado},
            {.FieldName = "SecaoEleitoral",
             .Origin = "PessoaFisica.Secao",
             .DataType = ftString,
             .DisplayLabel = "Seção",
             .Flags = editado},
            {.FieldName = "NomePai",
             .Origin = "PessoaFisica.NomePai",
             .DataType = ftString,
             .DisplayLabel = "Nome do pai",
             .Flags = editado},
            {.FieldName = "NomeMae",
             .Origin = "PessoaFisica.NomeMae",
             .DataType = ftString,
             .DisplayLabel = "Nome da mãe",
             .Flags = editado},
        });
    // The payroll import is a property of the person, so the row of documents is protected by the
    // same check as the master.
    dsFisica->BeforeEdit = [this](DataSet&) { VerificarImportadoFolha(); };
    dsFisica->BeforeDelete = [this](DataSet&) { VerificarImportadoFolha(); };
    // The order inside matters. The CPF is checked and put in its stored form first, so a refused
    // save is not logged, and the comparison sees the value that will really be written.
    dsFisica->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // A row being deleted claims no CPF, and checking it could only get in the way of removing
        // the person.
        if (kind == ukDelete)
            return;
        VerificarCPF();
        // Keyed by Pessoa_Id, not by this row's own Id, so the entries of the satellite belong to
        // the person. An insertion has no former values to compare.
        if (kind == ukModify)
            DM->LogLGPDCompararCadastro(*dsFisica, dsFisica->FieldByName(QStringLiteral("Pessoa_Id")));
    };

    dsJuridica->setConnection(dsMestre->Connection());
    dsJuridica->setIdField(QStringLiteral("Id"));
    // Requires a CNPJ when the row is saved through the page. The row created by
    // mniDefinirOrgaoPublicoClick is written in SQL and so does not pass through the rules
    // described here.
    dsJuridica->Metadata().Describe(
        {.TableName = "PessoaJuridica",
         .Joins = "LEFT JOIN RamoAtividade ON RamoAtividade.Id = PessoaJuridica.RamoAtividade_Id"},
        {
            {.FieldName = "Id",
             .Origin = "PessoaJuridica.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Pessoa_Id",
             .Origin = "PessoaJuridica.Pessoa_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "CNPJ",
             .Origin = "PessoaJuridica.CNPJ",
             .DataType = ftString,
             .DisplayLabel = "CNPJ",
             .Flags = editado | ffRequired,
             .OnSetText = std::bind_front(&TEvento::CNPJSetText, &evento)},
            {.FieldName = "TipoPessoa",
             .Origin = "PessoaJuridica.TipoPessoa",
             .DataType = ftString,
             .DisplayLabel = "Tipo",
             .DefaultValue = "Matriz",
             .Flags = editado | ffRequired},
            {.FieldName = "ePublico",
             .Origin = "PessoaJuridica.ePublico",
             .DataType = ftInteger,
             .DisplayLabel = "Órgão público?",
             .DefaultValue = 0,
             .Flags = editado | ffRequired},
            {.FieldName = "RamoAtividade_Id",
             .Origin = "PessoaJuridica.RamoAtividade_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Ramo de atividade",
             .Flags = editado,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // RamoAtividade supplies the description, and both fields change together as
                     // in the other lookups.
                     GetEvento().LookupSetText(dsJuridica->FieldByName(QStringLiteral("RamoAtividade_Id")),
                                               dsJuridica->FieldByName(QStringLiteral("RamoAtividade_Descricao")),
                                               QStringLiteral("Id"), QStringLiteral("Descricao"),
                                               QStringLiteral("RamoAtividade"), QString(), text,
                                               QStringLiteral("Ramo de atividade não cadastrado ou indisponível: %d"));
                 }},
            {.FieldName = "RamoAtividade_Descricao",
             .Origin = "RamoAtividade.Descricao",
             .DataType = ftString,
             .DisplayLabel = "Ramo de atividade descrição",
             .Flags = ffReadOnly},
            {.FieldName = "AberturaFirma",
             .Origin = "PessoaJuridica.AberturaFirma",
             .DataType = ftDate,
             .DisplayLabel = "Abertura da firma",
             .Flags = editado,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
            {.FieldName = "InscricaoEstadual",
             .Origin = "PessoaJuridica.InscricaoEstadual",
             .DataType = ftString,
             .DisplayLabel = "Inscrição estadual",
             .Flags = editado},
            {.FieldName = "InscricaoMunicipal",
             .Origin = "PessoaJuridica.InscricaoMunicipal",
             .DataType = ftString,
             .DisplayLabel = "Inscrição municipal",
             .Flags = editado},
            {.FieldName = "Jucer",
             .Origin = "PessoaJuridica.Jucer",
             .DataType = ftString,
             .DisplayLabel = "Jucer",
             .Flags = editado},
        });
    // Guarded like the individual's documents: a person imported from payroll is not changed or
    // removed through this page without the permission.
    dsJuridica->BeforeEdit = [this](DataSet&) { VerificarImportadoFolha(); };
    dsJuridica->BeforeDelete = [this](DataSet&) { VerificarImportadoFolha(); };
    dsJuridica->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Logs modifications under the person's id; insertions and deletions pass without a
        // comparison.
        if (kind == ukModify)
            DM->LogLGPDCompararCadastro(*dsJuridica, dsJuridica->FieldByName(QStringLiteral("Pessoa_Id")));
    };

    dsEmpresa->setConnection(dsMestre->Connection());
    dsEmpresa->setIdField(QStringLiteral("Id"));
    // No join is needed, since the page shows just the table's own columns. The percentage is
    // displayed with two decimals and starts at 0 in a new row.
    dsEmpresa->Metadata().Describe({.TableName = "PessoaEmpresa"},
                                   {
                                       {.FieldName = "Id",
                                        .Origin = "PessoaEmpresa.Id",
                                        .DataType = ftInteger,
                                        .Flags = ffKey | ffReadOnly | ffHide},
                                       {.FieldName = "Pessoa_Id",
                                        .Origin = "PessoaEmpresa.Pessoa_Id",
                                        .DataType = ftInteger,
                                        .Flags = ffInsert | ffModify | ffHide},
                                       {.FieldName = "Codigo",
                                        .Origin = "PessoaEmpresa.Codigo",
                                        .DataType = ftString,
                                        .DisplayLabel = "Código",
                                        .Flags = editado | ffRequired},
                                       {.FieldName = "TAR",
                                        .Origin = "PessoaEmpresa.TAR",
                                        .DataType = ftString,
                                        .DisplayLabel = "TAR",
                                        .Flags = editado},
                                       {.FieldName = "PercentualIntermediacao",
                                        .Origin = "PessoaEmpresa.PercentualIntermediacao",
                                        .DataType = ftCurrency,
                                        .DisplayFormat = "#,##0.00",
                                        .DisplayLabel = "Intermediação percentagem",
                                        .DefaultValue = 0,
                                        .Flags = editado},
                                   });

    dsSituacao->setConnection(dsMestre->Connection());
    dsSituacao->setIdField(QStringLiteral("Id"));
    // Ordered by Id, which is the order of recording, so the last row is the current situation;
    // VerificarSituacao finds it by the same column. Date and time come from defaults and are
    // read-only, so the user supplies the situation and nothing else.
    dsSituacao->Metadata().Describe({.TableName = "PessoaSituacao",
                                     .Joins = "JOIN Pessoa ON Pessoa.Id = PessoaSituacao.Pessoa_Id"
                                              " LEFT JOIN Usuarios ON Usuarios.IdUser = PessoaSituacao.Usuario_Id",
                                     .Order = "PessoaSituacao.Id"},
                                    {
                                        {.FieldName = "Id",
                                         .Origin = "PessoaSituacao.Id",
                                         .DataType = ftInteger,
                                         .Flags = ffKey | ffReadOnly | ffHide},
                                        {.FieldName = "Pessoa_Id",
                                         .Origin = "PessoaSituacao.Pessoa_Id",
                                         .DataType = ftInteger,
                                         .Flags = ffInsert | ffModify | ffHide},
                                        {.FieldName = "Situacao",
                                         .Origin = "PessoaSituacao.Situacao",
                                         .DataType = ftString,
                                         .DisplayLabel = "Situação",
                                         .DisplayWidth = 20,
                                         .Flags = editado | ffRequired},
                                        {.FieldName = "Usuario_Id",
                                         .Origin = "PessoaSituacao.Usuario_Id",
                                         .DataType = ftInteger,
                                         .Flags = editado | ffHide},
                                        {.FieldName = "Usuario_Nome",
                                         .Origin = "Usuarios.Nome",
                                         .DataType = ftString,
                                         .DisplayLabel = "Usuário",
                                         .DisplayWidth = 25,
                                         .Flags = ffReadOnly},
                                        {.FieldName = "DataSituacao",
                                         .Origin = "PessoaSituacao.DataSituacao",
                                         .DataType = ftDate,
                                         .DisplayLabel = "Data",
                                         .DefaultValue = "{Date}",
                                         .Flags = editado | ffRequired | ffReadOnly},
                                        {.FieldName = "HoraSituacao",
                                         .Origin = "PessoaSituacao.HoraSituacao",
                                         .DataType = ftTime,
                                         .DisplayLabel = "Hora",
                                         .DefaultValue = "{Time}",
                                         .Flags = editado | ffRequired | ffReadOnly},
                                        {.FieldName = "Obs",
                                         .Origin = "PessoaSituacao.Obs",
                                         .DataType = ftString,
                                         .DisplayLabel = "Observação",
                                         .DisplayWidth = 30,
                                         .DefaultValue = "Cadastro normal",
                                         .Flags = editado | ffReadOnly},
                                    });
    // Fills in who is recording the situation; date, time and note already come from the field
    // defaults.
    dsSituacao->OnNewRecord = [this](DataSet&) { NovaSituacao(); };
    // A situation is history: it is appended, never changed.
    dsSituacao->BeforeEdit = [](DataSet&) { throw EAbort(); };
    // The check is made at the insertion itself, inside the write, where its lock on the person's
    // row can hold until the new situation is stored.
    dsSituacao->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukInsert)
            VerificarSituacao();
    };
    // Rereads the whole history after a post, so the list shows what the database holds, including
    // the joined user name.
    dsSituacao->AfterPost = [this](DataSet&) { dsSituacao->RefreshAll(); };
    // The list has to be given on each opening. Together with the key filter on this grid it
    // limits the cell to these three values.
    dsSituacao->AfterOpen = [this](DataSet&) {
        grdSituacao->SetPickList(QStringLiteral("Situacao"),
                                 {QStringLiteral("Normal"), QStringLiteral("Idoso"), QStringLiteral("Deficiente")});
    };

    dsPessoaColigada->setConnection(dsMestre->Connection());
    dsPessoaColigada->setIdField(QStringLiteral("Id"));
    // Pessoa takes part twice: once as the owner of the link and once, under the alias Coligada,
    // as the related person whose name is displayed and used for the order. Without the alias the
    // two names could not be told apart.
    dsPessoaColigada->Metadata().Describe(
        {.TableName = "PessoaColigada",
         .Joins = "JOIN Pessoa ON Pessoa.Id = PessoaColigada.Pessoa_Id"
                  " LEFT JOIN Pessoa AS Coligada ON Coligada.Id = PessoaColigada.Pessoa_Id_Coligada",
         .Order = "Coligada.Nome"},
        {
            {.FieldName = "Id",
             .Origin = "PessoaColigada.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Pessoa_Id",
             .Origin = "PessoaColigada.Pessoa_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "Pessoa_Id_Coligada",
             .Origin = "PessoaColigada.Pessoa_Id_Coligada",
             .DataType = ftInteger,
             .DisplayLabel = "Pessoa coligada",
             .Flags = editado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // Goes through PessoaSetText because the code is a person's, and gives it the
                     // names of the two fields to fill.
                     GetEvento().PessoaSetText(*dsPessoaColigada, QStringLiteral("Pessoa_Id_Coligada"),
                                               QStringLiteral("Coligada_Nome"), text, QString(),
                                               QStringLiteral("Pessoa não cadastrada ou indisponível: %d"));
                 }},
            {.FieldName = "Coligada_Nome",
             .Origin = "Coligada.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome",
             .Flags = ffReadOnly},
        });

    PrepararFuncionarioParceiro();
    // The master opens last, with its handlers and the descriptions of its details already in
    // place. Opened earlier, it would miss the first AfterOpen and the e-mail lock that comes with
    // it.
    dsMestre->Open();
}

// Stops a change to someone imported from payroll by raising an error, which aborts the edit or
// deletion that called it. It serves the master as well as the individual and legal-entity
// details, and in each case judges by the master's current person.
void TFCadPessoa::VerificarImportadoFolha()
{
    // The permission is an exemption: a user who has it skips the query altogether. Without a
    // current person there is nothing to protect.
    if (DM->ActionList.Permitido("actEditarRegistrosImportadosFolha") || !dsMestre->Active() || dsMestre->IsEmpty())
        return;
    // Asked of the database and not of the loaded field, so an import made after the person was
    // opened is noticed too.
    const Variant importado =
        KyScalar(*dsMestre->Connection(), QStringLiteral("SELECT ImportaFolha FROM Pessoa WHERE Id = :Id"),
                 {{"Id", dsMestre->FieldByName(QStringLiteral("Id")).Value()}});
    // Null, or no row found, means not imported; 1 alone refuses.
    if (!importado.isNullOrUnassigned() && importado.toInt() == 1)
        RaiseError(cadPessoa::SMsgImportadoFolha);
}

// Checks the person before the post and then settles the account linked to the e-mail. The checks
// come first so that the account routine is not called for a record that is going to be refused.
void TFCadPessoa::VerificarSalvarMestre()
{
    const QString nome = dsMestre->FieldByName(QStringLiteral("Nome")).AsString().trimmed();
    // Measured after trimming: a single letter surrounded by spaces counts as one and is refused,
    // while two letters pass. The error takes the edit along so the user is led to it.
    if (nome.size() < 2)
        RaiseControlError(edtNome, cadPessoa::SMsgNome);
    if (dsMestre->FieldByName(QStringLiteral("NomeUsual")).AsString().trimmed().size() < 2)
        RaiseControlError(edtNomeUsual, cadPessoa::SMsgNomeUsual);
    // Read without trimming, so a space at either end is refused like one in the middle. A comma,
    // a semicolon or a space is taken as a sign of more than one address; an empty e-mail passes.
    const QString email = dsMestre->FieldByName(QStringLiteral("eMailWeb")).AsString();
    if (email.contains(QLatin1Char(',')) || email.contains(QLatin1Char(' ')) || email.contains(QLatin1Char(';'))) {
        // AplicarBloqueioEmail may have locked this edit. It is released before the error,
        // otherwise the user would be sent to a control that cannot be corrected.
        edteMailWeb->setReadOnly(false);
        edteMailWeb->setFocusPolicy(Qt::StrongFocus);
        RaiseControlError(edteMailWeb, cadPessoa::SMsgUmEmail);
    }
    // The kind of save is known only from the state, and has to be read here, before the post
    // changes it.
    const bool inclusao = dsMestre->State() == TDataSetState::dsInsert;
    // A new record has no former value, so OldValue is asked for only in an edit; a null becomes
    // the empty text just below.
    const Variant gravado = inclusao ? Variant() : dsMestre->OldValue(QStringLiteral("eMailWeb"));
    // Three versions of the e-mail travel together: the one stored before this edit, the one seen
    // when the record was reached, and the one about to be saved. AccountId is the account already
    // linked to the person.
    const TEmailOrvitaAccountSalvar dados{
        .Habilitado = FApiOrvitaAccount_Enabled,
        .Inclusao = inclusao,
        .EmailGravado = gravado.isNullOrUnassigned() ? QString() : gravado.toString(),
        .EmailOriginal = FEmailWebOriginal,
        .EmailNovo = email,
        .AccountId = dsMestre->FieldByName(QStringLiteral("OrvitaAccount_Id")).AsInteger(),
    };
    // An empty optional means there is no new hash, and the stored one is kept. ForceValue writes
    // into the record being saved, so the hash goes to the table in the same post as the e-mail.
    if (const std::optional<QString> hash = SalvarEmailOrvitaAccount(dados, OpcoesOrvitaAccount))
        dsMestre->ForceValue(QStringLiteral("OrvitaAccount_Hash"), Variant(*hash));
}

// Refuses a CPF that belongs to another person and leaves the accepted one in the form the table
// uses. It runs from BeforeUpdate of dsFisica, for insertions and modifications.
void TFCadPessoa::VerificarCPF()
{
    // The search compares text, so it has to use the stored form: without the mask, 11122233344
    // would not match a saved 111.222.333-44 and the duplicate would pass.
    const QString cpf = cadPessoa::CPFMascarado(dsFisica->FieldByName(QStringLiteral("CPF")).AsString());
    if (cpf.isEmpty())
        return;
    // Read under a lock in the save's own transaction, so two workstations cannot both pass.
    const Variant outro = KyScalar(
        *dsFisica->Connection(),
        QStringLiteral(
            "SELECT Pessoa_Id FROM PessoaFisica WHERE CPF = :CPF AND Pessoa_Id <> :Pessoa_Id LIMIT 1 FOR UPDATE"),
        {{"CPF", cpf}, {"Pessoa_Id", dsMestre->FieldByName(QStringLiteral("Id")).Value()}});
    // The query leaves out the person's own row, so saving other changes with the same CPF finds
    // nothing and goes through.
    if (!outro.isNullOrUnassigned())
        RaiseError(cadPessoa::SMsgCPFUtilizado);
    // Writes the masked form back when it differs from what was typed; if the text is already in
    // that form the field is not touched.
    if (cpf != dsFisica->FieldByName(QStringLiteral("CPF")).AsString())
        dsFisica->ForceValue(QStringLiteral("CPF"), Variant(cpf));
}

// Called for each new situation. The values are forced because the user column is hidden and the
// name is read-only.
void TFCadPessoa::NovaSituacao()
{
    dsSituacao->ForceValue(QStringLiteral("Usuario_Id"),
                           Variant(GetSession().GetAsInteger(QStringLiteral("Usuario_Id"))));
    // The name comes from a join that a row not yet saved does not have, so it is looked up here
    // for display; what gets stored is Usuario_Id.
    dsSituacao->ForceValue(QStringLiteral("Usuario_Nome"),
                           KyScalar(*dsSituacao->Connection(),
                                    QStringLiteral("SELECT Nome FROM Usuarios WHERE IdUser = :Id"),
                                    {{"Id", GetSession().GetAsInteger(QStringLiteral("Usuario_Id"))}}));
}

// Refuses to record the situation that is already in force. It first locks the person, then reads
// the newest situation: read before the lock, that value could be outdated by another workstation.
void TFCadPessoa::VerificarSituacao()
{
    SqlConnection& c = *dsSituacao->Connection();
    const Variant pessoa = dsMestre->FieldByName(QStringLiteral("Id")).Value();
    // The person's row is the lock that orders two situations recorded at once.
    KyScalar(c, QStringLiteral("SELECT Id FROM Pessoa WHERE Id = :Id FOR UPDATE"), {{"Id", pessoa}});
    // The highest Id is the latest entry. The new row is not in the table yet, since this runs
    // before the insertion, so the query cannot find it.
    const Variant atual = KyScalar(
        c, QStringLiteral("SELECT Situacao FROM PessoaSituacao WHERE Pessoa_Id = :Id ORDER BY Id DESC LIMIT 1"),
        {{"Id", pessoa}});
    // A first situation has nothing to repeat and passes. Only the latest one counts, ignoring
    // case: after "Normal", another "normal" is refused, but the sequence "Normal", "Idoso",
    // "Normal" is accepted.
    if (!atual.isNullOrUnassigned()
        && atual.toString().compare(dsSituacao->FieldByName(QStringLiteral("Situacao")).AsString(), Qt::CaseInsensitive)
               == 0)
        RaiseError(cadPessoa::SMsgSituacaoAtiva);
}

// Called by the master's BeforeUpdate when the person is being deleted, so the rows that point to
// the person go before the person does.
void TFCadPessoa::ExcluirSatelites()
{
    // Runs inside the master delete's transaction: a failed delete of the person keeps them all.
    // A partner's site users stay: the database refuses to delete a partner that has any.
    ExcluirTudo({dsEndRes, dsContato, dsFisica, dsJuridica, dsEmpresa, dsFuncionario, dsPessoaParceiro, dsSituacao});
}

void TFCadPessoa::navMestreLocalizarClick()
{
    TPessoa p;
    // A cancelled search leaves the current person and filter as they are.
    if (!GetBusca().Pessoa(p, false))
        return;
    // Replaces the filter that matches nobody, or the previous person's, and so brings in the
    // chosen one.
    Filtrar(dsMestre, QStringLiteral("Pessoa.Id = ") + QString::number(p.Id));
    // Viewing personal data is itself recorded. It comes after the filter, so a person that failed
    // to load is not logged as seen.
    DM->LogSistemaLGPD(p.Id, cadPessoa::SSistema, QStringLiteral("LGPD - Visualizou o cadastro"),
                       QString::number(p.Id));
}

// Like the other search buttons below: search first, open the edit next, then force code and
// description together. A cancelled search returns before the edit, so merely looking does not
// leave the record in editing.
void TFCadPessoa::edtClassifCliente_IdButtonClick()
{
    TClassificacaoCliente c;
    if (!GetBusca().ClassificacaoCliente(c, false))
        return;
    // Starting the edit fires the master's BeforeEdit, which may refuse a person imported from
    // payroll; the two values below are then not written.
    cadPessoa::EditarPessoa(*dsMestre);
    dsMestre->ForceValue(QStringLiteral("ClassifCliente_Id"), Variant(c.Id));
    dsMestre->ForceValue(QStringLiteral("ClassifCliente_Descricao"), Variant(c.Descricao));
}

void TFCadPessoa::edtProfissao_IdButtonClick()
{
    TProfissao p;
    if (!GetBusca().Profissao(p, false))
        return;
    // The edit belongs to dsFisica, not to the master, because the profession is a column of
    // PessoaFisica. The record stays in editing afterwards, for the user to post or cancel.
    cadPessoa::EditarPessoa(*dsFisica);
    dsFisica->ForceValue(QStringLiteral("Profissao_Id"), Variant(p.Id));
    dsFisica->ForceValue(QStringLiteral("Profissao_Nome"), Variant(p.Nome));
}

void TFCadPessoa::edtRamoAtividade_IdButtonClick()
{
    TRamoAtividade r;
    if (!GetBusca().RamoAtividade(r, false))
        return;
    // Passes through the import check of dsJuridica when the row is in browse; a row being
    // inserted keeps its state.
    cadPessoa::EditarPessoa(*dsJuridica);
    dsJuridica->ForceValue(QStringLiteral("RamoAtividade_Id"), Variant(r.Id));
    dsJuridica->ForceValue(QStringLiteral("RamoAtividade_Descricao"), Variant(r.Descricao));
}

void TFCadPessoa::edtPessoa_Id_ColigadaButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false))
        return;
    // Changes the related person of the current link. Id and name come from the same search
    // result, so the read-only name agrees with the code.
    cadPessoa::EditarPessoa(*dsPessoaColigada);
    dsPessoaColigada->ForceValue(QStringLiteral("Pessoa_Id_Coligada"), Variant(p.Id));
    dsPessoaColigada->ForceValue(QStringLiteral("Coligada_Nome"), Variant(p.Nome));
}

void TFCadPessoa::grdContatoEditButtonClick()
{
    TDepartamento d;
    if (!GetBusca().Departamento(d, false))
        return;
    // Works on the row under the grid's cursor. If that contact is still being typed, the
    // department is added to it without disturbing the other cells.
    cadPessoa::EditarPessoa(*dsContato);
    dsContato->ForceValue(QStringLiteral("Departamento_Id"), Variant(d.Id));
    dsContato->ForceValue(QStringLiteral("Departamento_Descricao"), Variant(d.Descricao));
}

// Marks a legal entity as a public body without going through its page by hand: it saves what is
// pending, finds or creates the PessoaJuridica row, sets the mark and returns to the main page.
// HabilitarPaginas offers the command only for "Juridica".
void TFCadPessoa::mniDefinirOrgaoPublicoClick()
{
    // Pending changes are dealt with first, because the row written below refers to the person's
    // Id and that person has to exist in the table.
    VerificarSalvar();
    Assistente->setActivePage(pagJuridica);
    // Activating the page normally opens its dataset; this covers the case in which it did not, as
    // IsEmpty below needs it open.
    if (!dsJuridica->Active())
        dsJuridica->Open();
    if (!dsJuridica->IsEmpty()) {
        // An existing row is changed through the dataset, so the import check and the LGPD
        // comparison apply as they do to a manual edit.
        dsJuridica->Edit();
        dsJuridica->FieldByName(QStringLiteral("ePublico")).setAsInteger(1);
        dsJuridica->Post();
    } else {
        // Written as the command gives it, before the registrations are typed: without a CNPJ,
        // which the page asks for only when the user saves it.
        KyExecSQL(
            *dsJuridica->Connection(),
            QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, TipoPessoa, ePublico) VALUES (:Id, 'Matriz', 1)"),
            {{"Id", dsMestre->FieldByName(QStringLiteral("Id")).Value()}});
        // The row was inserted behind the dataset's back, so it has to be opened again to show it.
        dsJuridica->ReOpen();
    }
    InfoMsg(QStringLiteral("Cadastro definido como órgão público!"));
    // Brings the master row up to date before the main page is displayed again.
    dsMestre->Refresh();
    Assistente->setActivePage(pagMestre);
}

// Lets the date be chosen in a dialog and saves it straight away. The dialog starts from the
// current date, or from an empty one when the field is null.
void TFCadPessoa::edtDataNascimentoButtonClick()
{
    // Needed because the field is reached by name right below, which requires an open dataset.
    if (!dsFisica->Active())
        dsFisica->Open();
    Field& f = dsFisica->FieldByName(QStringLiteral("DataNascimento"));
    TDateTime data = f.IsNull() ? TDateTime() : f.AsDateTime();
    // The date is both input and output of the dialog; when it is dismissed the record is neither
    // edited nor posted.
    if (!TKyDateDlg::ClassExecute(QStringLiteral("Data nascimento"), QStringLiteral("Data nascimento"), data))
        return;
    cadPessoa::EditarPessoa(*dsFisica);
    dsFisica->FieldByName(QStringLiteral("DataNascimento")).setAsDateTime(data);
    // Unlike the search buttons, this one posts at once. Other changes pending in the same row are
    // saved with it and must pass the same checks, the CPF among them.
    dsFisica->Post();
}

// Turns the typed site into an address fit to hand to the system, or raises an error. It accepts
// http and https alone, since the result is opened by whatever program the system associates with
// the scheme.
QUrl TFCadPessoa::EnderecoSite() const
{
    QString site = dsMestre->FieldByName(QStringLiteral("HomePage")).AsString().trimmed();
    if (!site.isEmpty() && !site.contains(QStringLiteral("://")))
        site = QStringLiteral("http://") + site;
    // Strict mode rejects malformed text, where the tolerant mode would try to correct it and
    // might open something other than what was typed.
    const QUrl url(site, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // The empty text is tested explicitly and the host separately, because a URL can be valid and
    // still name no host.
    if (site.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (esquema != QStringLiteral("http") && esquema != QStringLiteral("https")))
        RaiseErrorFmt(SMsgValorInvalido, {QStringLiteral("Site")});
    return url;
}

// Builds a mailto address from the person's e-mail after checking that it is a single plain
// address; an empty field does not match and is refused as well.
QUrl TFCadPessoa::EnderecoEmail() const
{
    // Anchored at both ends: one @, with at least one dot after it and something following the
    // last dot. Spaces, commas, semicolons, colons, quotes and brackets are excluded, so a list of
    // addresses or a display name does not match. Static, so the pattern is built on the first
    // call and reused.
    static const QRegularExpression umEndereco(
        QStringLiteral("^[^@\\s,;:<>()\\[\\]\"]+@[^@\\s,;:<>()\\[\\]\"]+\\.[^@\\s,;:<>()\\[\\]\".]+$"));
    const QString email = dsMestre->FieldByName(QStringLiteral("eMailWeb")).AsString().trimmed();
    if (!umEndereco.match(email).hasMatch())
        RaiseErrorFmt(SMsgValorInvalido, {QStringLiteral("E-mail")});
    return QUrl(QStringLiteral("mailto:") + email);
}

void TFCadPessoa::edtHomePageButtonClick()
{
    // EnderecoSite raises for an unacceptable site, so nothing is opened in that case.
    QDesktopServices::openUrl(EnderecoSite());
}

void TFCadPessoa::edteMailWebButtonClick()
{
    // Opens the mail program through the mailto address; an e-mail that fails the pattern stops
    // with an error before this call.
    QDesktopServices::openUrl(EnderecoEmail());
}

TFCadPessoa* ExibirCadPessoa()
{
    return ShowForm<TFCadPessoa>(nullptr);
}

// Opens the registry already on one person. The form is created first, and its filter is then
// replaced by the id given; an id that does not exist leaves it with no record. The pointer
// returned lets the caller go on working with the form.
TFCadPessoa* ExibirCadPessoaPorId(int Id)
{
    auto* form = CreateForm<TFCadPessoa>(nullptr);
    form->show();
    form->Filtrar(form->dsMestre, QStringLiteral("Pessoa.Id=") + QString::number(Id));
    return form;
}

// Associates names with the functions that open screens. The names have to match, letter by
// letter, those given to AdicionarAbridoresMenu in the constructor and by other callers, because
// the link between them is this text alone.
void RegistrarCadPessoa()
{
    // Two names lead to the same function, so either spelling used by a caller opens the registry.
    RegistrarAbridor(QStringLiteral("TFBase.ClassExibir(TFCadPessoa)"), [] { ExibirCadPessoa(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPessoa"), [] { ExibirCadPessoa(); });
    // The quick registrations, under the names of the main form's commands that open them.
    RegistrarAbridor(QStringLiteral("ExibirPessoaNovoDlg"), [] { ExibirPessoaNovoDlg(); });
    // The quick registrations share one function and differ by the kind of person passed to it;
    // client and disabled person use the variant without the CPF step.
    RegistrarAbridor(QStringLiteral("mniCadastrarClienteClick"), [] { CadastrarPessoaNova(ptCliente, false, false); });
    RegistrarAbridor(QStringLiteral("mniCadastrarDeficienteClick"),
                     [] { CadastrarPessoaNova(ptDeficiente, false, false); });
    // The elderly and the child go through the variant that works with a CPF, with the kind again
    // choosing the registration.
    RegistrarAbridor(QStringLiteral("mniCadastrarIdosoClick"), [] { CadastrarPessoaNovaComCPF(ptIdoso, false); });
    RegistrarAbridor(QStringLiteral("mniCadCriancaClick"), [] { CadastrarPessoaNovaComCPF(ptCrianca, false); });
    // The lambda adapts a function that takes an argument to an opener that takes none.
    RegistrarAbridor(QStringLiteral("mniCadDependentesClick"), [] { ExecutarPessoaDependente(QString()); });
    RegistrarAbridor(QStringLiteral("mniCadastrarJovemClick"), [] { ExibirPessoaJovemDlg(); });
}
