/*
 * Window that keeps the companies issuing NFS-e and deals with them at the issuing service. The
 * constructor builds the pages over six detail datasets tied to the company by NFSeEmpresa_Id;
 * FormCreate links each dataset to its page, and Preparar describes the columns, sets the events
 * and opens the master. The commands call the service through FEmissor and write its answers back
 * into the datasets. Sending a certificate and working with test notes need the external key that
 * mniCadastrarClick or an import stores, so the company has to be registered first. Secrets are
 * sealed before a row is posted.
 */
#include "uformCadEmpresaNFSe.h"

#include "DataModule.h"
#include "DataProtection.h"
#include "EmissorNFSe.h"
#include "EmpresasNFSe.h"
#include "EventosFiscais.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyEventos.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "OsFile.h"
#include "SegredosNFSe.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <functional>

namespace cadEmpresaNFSe {

// Flags of the ordinary columns, written both when the row is inserted and when it is changed.
const TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;
// The link to the company: written with the new row and never among the modified columns, so a
// detail row cannot be moved to another company from this window.
const TKyMetaFieldFlags kDoMestre = ffInsert | ffReadOnly | ffHide;
// Differs from kGravado in having ffSecret where that has ffHistory, so passwords and tokens are
// not marked for the history. Use it for any new column that holds a secret.
const TKyMetaFieldFlags kSegredo = ffInsert | ffModify | ffSecret;

// Pairs of label and patterns separated by bars. EscolherArquivo passes the text through
// KyDialogNameFilters, which turns it into the list that QFileDialog takes.
const QString SFiltroCertificado = QStringLiteral(
    "Arquivos PFX (*.pfx)|*.pfx|Certificado X.509 (*.cer;*.crt) | *.cer;*.crt|Troca de informações pessoais "
    "(*.pfx;*.p12) | *.pfx;*.p12|Lista de confiança de certificados (*.stl) | *.stl|Lista de certificados revogados "
    "(*.crl) |*.crl|Repositório de certificados serializados da Microsoft (*.sst) | *.sst|Certificados PKCS nº 7 "
    "(*.spc;*.p7b) |*.spc;*.p7b|Todos os arquivos (*.*) | *.*.");

// "No" is the default button, and anything other than "Yes" counts as a refusal, so closing the
// question does nothing.
bool perguntar(const QString& Pergunta)
{
    return MessageDlgDef(Pergunta, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

// The locality by the id typed: with its IBGE code, its state's code, name and IBGE code, and its
// country.
const TEntradaEvento& localidadePorId()
{
    // Built once and reused. The list of names repeats the SELECT's columns in their order, so a
    // column added to one must be added to the other. The inner join on UF means a locality
    // without its state is reported as not found, while a missing region only makes the country
    // come from UF.Pais_Id.
    static const TEntradaEvento e = EventoPorId(
        "LocalidadeNFSe",
        "SELECT Localidade.Nome AS Localidade_Nome, Localidade.CodigoIBGE AS Localidade_IBGE, UF.Sigla AS UF_Sigla,"
        " UF.Nome AS UF_Nome, UF.CodigoIBGE AS UF_IBGE, Pais.Nome AS Pais_Nome FROM Localidade"
        " JOIN UF ON UF.Id = Localidade.UF_Id LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
        " LEFT JOIN Pais ON Pais.Id = IFNULL(PaisRegiao.Pais_Id, UF.Pais_Id) WHERE Localidade.Id = :Id",
        {QStringLiteral("Localidade_Nome"), QStringLiteral("Localidade_IBGE"), QStringLiteral("UF_Sigla"),
         QStringLiteral("UF_Nome"), QStringLiteral("UF_IBGE"), QStringLiteral("Pais_Nome")},
        "Localidade não cadastrada ou indisponivel: %d");
    return e;
}

const TEntradaEvento& ufPorId()
{
    // Same arrangement as localidadePorId: one static entry whose list of names follows the
    // SELECT's columns, here the state's name and then its code.
    static const TEntradaEvento e =
        EventoPorId("UFNFSe", "SELECT UF.Nome AS UF_Nome, UF.Sigla AS UF_Sigla FROM UF WHERE UF.Id = :Id",
                    {QStringLiteral("UF_Nome"), QStringLiteral("UF_Sigla")},
                    "Unidade federativa não cadastrada ou indisponível: %d");
    return e;
}

// A secret typed now is sealed before it leaves the screen; one sealed already stays.
void selar(TKyZDataSet& ds, const char* campo)
{
    // A null stays null and an empty text stays empty, so a row without secrets can be posted on a
    // station that has no key. With a text to seal and no key, the exception leaves through
    // BeforePost and the row is not posted.
    Field& f = ds.FieldByName(QLatin1String(campo));
    if (!f.IsNull())
        ds.ForceValue(f, Variant(SegredoNFSeParaGravar(f.AsString())));
}

void gravarArquivo(const QString& Nome, const QByteArray& Dados)
{
    // The tests run in order and stop at the first failure, so commit is reached only after the
    // file has opened and taken every byte. A short write, such as on a full disk, raises just as
    // a failed open does.
    OsSaveFile f(Nome);
    if (!f.open(QIODevice::WriteOnly) || f.write(Dados) != Dados.size() || !f.commit())
        throw EInOutError(QStringLiteral("O arquivo não pôde ser gravado: %1 (%2).").arg(Nome, f.errorString()));
}

} // namespace cadEmpresaNFSe

// Returns the path chosen, or an empty string when the user gives up; callers take the empty
// string as a cancel and end without a message.
QString TformCadEmpresaNFSe::EscolherArquivo(bool Salvar, const QString& Titulo, const QString& Filtro,
                                             const QString& Extensao, const QString& Nome)
{
    // The active window becomes the parent, so the dialog opens over the form the user is working
    // in.
    QFileDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(Titulo);
    dlg.setAcceptMode(Salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // When opening, only a file that exists is accepted; when saving, a new name may be typed.
    dlg.setFileMode(Salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDirectory(QCoreApplication::applicationDirPath());
    const QStringList filtros = KyDialogNameFilters(Filtro);
    dlg.setNameFilters(filtros);
    // A copy, because remove() changes the string it is called on. "*.pfx" becomes "pfx", which
    // the dialog adds to a typed name that has no extension.
    QString extensao = Extensao;
    dlg.setDefaultSuffix(extensao.remove(QStringLiteral("*.")));
    if (!Nome.isEmpty())
        dlg.selectFile(Nome);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

// Only the controls and the detail datasets are created here; the columns are described later, in
// Preparar. The two sides meet by name: each .Field below has to match a .FieldName there, so
// renaming a column means changing both places.
TformCadEmpresaNFSe::TformCadEmpresaNFSe(QWidget* AOwner)
    : TFBaseAssDBMap(AOwner), FEmissor(std::make_unique<TEmissorNFSe>())
{
    setObjectName(QStringLiteral("formCadEmpresaNFSe"));
    setWindowTitle(QStringLiteral("Cadastro e manutenção de Empresas de emissão NFS-e"));
    setMinimumSize(860, 580);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Empresa", .Rows = {
        {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
         .TabStop = false},
        {.Kind = ckEdit, .Name = "edtChaveEmpresaExterno", .Field = "ChaveEmpresaExterno", .Caption = "Chave externa",
         .Width = 30, .Beside = true, .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtStatusEmpresa", .Field = "StatusEmpresa", .Caption = "Status", .Width = 16,
         .Beside = true, .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro", .Caption = "Data hora registro",
         .Width = 18, .Beside = true, .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtCNPJ", .Field = "CNPJ", .Caption = "CNPJ", .Width = 20},
        {.Kind = ckEdit, .Name = "edtIE", .Field = "IE", .Caption = "Inscrição estadual", .Width = 20, .Beside = true,
         .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtIM", .Field = "IM", .Caption = "Inscrição municipal", .Width = 20, .Beside = true,
         .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtRazaoSocial", .Field = "RazaoSocial", .Caption = "Razão social",
         .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtNomeFantasia", .Field = "NomeFantasia", .Caption = "Nome fantasia",
         .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtTelefone", .Field = "Telefone", .Caption = "Telefone", .Width = 16},
        {.Kind = ckEdit, .Name = "edtEMail", .Field = "EMail", .Caption = "E-mail", .Beside = true},
        {.Kind = ckComboEdit, .Name = "edtEmpresaAgenciadora_Codigo", .Field = "EmpresaAgenciadora_Codigo",
         .Caption = "Agenciadora", .Width = 8,
         .OnButtonClick = [this](QObject*) { edtEmpresaAgenciadora_CodigoButtonClick(); }},
        {.Kind = ckEdit, .Name = "edtEmpresaAgenciadora_Nome", .Field = "EmpresaAgenciadora_Nome",
         .Caption = "Empresa agenciadora nome", .Beside = true, .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtCNAE", .Field = "CNAE", .Caption = "CNAE", .Width = 12},
        {.Kind = ckEdit, .Name = "edtServico_Codigo", .Field = "Servico_Codigo", .Caption = "Serviço código",
         .Width = 14, .Beside = true},
        {.Kind = ckEdit, .Name = "edtServico_Descricao", .Field = "Servico_Descricao", .Caption = "Serviço descrição",
         .Beside = true},
        {.Kind = ckEdit, .Name = "edtAliquotaISS", .Field = "AliquotaISS", .Caption = "Alíquota ISS ( % )",
         .Width = 12},
        {.Kind = ckEdit, .Name = "edtItemListaServico", .Field = "ItemListaServico", .Caption = "Lista de serviço",
         .Width = 14, .Beside = true},
        {.Kind = ckComboBox, .Name = "cbxRegimeEspecialTributacao", .Field = "RegimeEspecialTributacao",
         .Caption = "Regime especial de tributação", .Width = 30, .Beside = true,
         .Items = {"-", "Microempresa Municipal", "Estimativa", "Sociedade de profiissionais", "Cooperativa",
                   "MEI - Simples Nacional", "ME EPP - Simples Nacional"}, .Style = csDropDownList},
        {.Kind = ckCheckBox, .Name = "chkeOptanteSimplesNacional", .Field = "eOptanteSimplesNacional",
         .Caption = "Optante pelo simples nacional?"},
        {.Kind = ckCheckBox, .Name = "chkeIncentivadorCultural", .Field = "eIncentivadorCultural",
         .Caption = "Insentivador cultural?", .Beside = true},
        {.Kind = ckCheckBox, .Name = "chkeRPS", .Field = "eRPS", .Caption = "Controla RPS?", .Beside = true},
    }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    AdicionarComandoMenu("mniCadastrar", "Cadastrar empresa no emissor NFS-e", [this] { mniCadastrarClick(); });
    AdicionarComandoMenu("mniValidar", "Validar empresa cadastrada no emissor NFS-e", [this] { mniValidarClick(); });
    AdicionarComandoMenu("mniListar", "Listar empresas cadastradas no emissor NFS-e", [this] { mniListarClick(); });
    AdicionarComandoMenu("mniImportar", "Importar empresas cadastradas no emissor NFS-e",
                         [this] { mniImportarClick(); });

    // The details come before their pages because MontarPagina receives their data sources as
    // .Source. All six are tied to the company by the same column, NFSeEmpresa_Id, which each
    // description in Preparar has to include.
    dsEndereco = CriarDetalhe("Endereco", dtsEndereco, QStringLiteral("NFSeEmpresa_Id"));
    dsAutenticacao = CriarDetalhe("Autenticacao", dtsAutenticacao, QStringLiteral("NFSeEmpresa_Id"));
    dsRPS = CriarDetalhe("RPS", dtsRPS, QStringLiteral("NFSeEmpresa_Id"));
    dsUF = CriarDetalhe("UF", dtsUF, QStringLiteral("NFSeEmpresa_Id"));
    dsCertificado = CriarDetalhe("Certificado", dtsCertificado, QStringLiteral("NFSeEmpresa_Id"));
    dsNFSe = CriarDetalhe("NFSe", dtsNFSe, QStringLiteral("NFSeEmpresa_Id"));

    // The address and the authentication: one row each, whose "Alterar" starts it when missing.
    const auto umaLinha = [this](const char* navegador, TKyZDataSet* ds, TKywwDBNavigator** nav) {
        // The button is placed at the position of Post and borrows the icon of the standard Edit
        // button, which these two navigators do not show.
        TKywwNavButton* alterar =
            (*nav)->InsertButton(QLatin1String(navegador) + QStringLiteral("Alterar"), QStringLiteral("Alterar"),
                                 (*nav)->Button(nbsEdit)->icon(), nbsPost);
        // Only the dataset is captured. The navigator is reached through a local variable of the
        // constructor, which no longer exists when the button is clicked.
        alterar->OnClick = [ds](QObject*) {
            // Opened first because IsEmpty has to be asked of an open dataset. With no row the
            // button appends one, otherwise it edits the row there is; as these navigators have no
            // insert button, this is how a company is kept to one row.
            if (!ds->Active())
                ds->Open();
            if (ds->IsEmpty())
                ds->Append();
            else
                ds->Edit();
        };
    };
    // Filled through .Into while the page is being built. It is null until then, which is why
    // umaLinha is called after the pages and not before.
    TKywwDBNavigator* navEndereco = nullptr;
    // clang-format off
    pagEndereco = MontarPagina(this, {.Name = "pagEndereco", .Title = "Endereço", .Source = dtsEndereco, .Rows = {
        {.Kind = ckNavigator, .Name = "navEndereco", .Buttons = {nbsPost, nbsCancel, nbsRefresh}, .Into = &navEndereco},
        {.Kind = ckComboEdit, .Name = "edtLocalidade_Id", .Field = "Localidade_Id", .Caption = "Localidade", .Width = 8,
         .OnButtonClick = [this](QObject*) { edtLocalidade_IdButtonClick(); }},
        {.Kind = ckEdit, .Name = "edtLocalidade_Nome", .Field = "Localidade_Nome", .Caption = "Nome da localidade",
         .Beside = true, .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtLocalidade_IBGE", .Field = "Localidade_IBGE", .Caption = "Localidade código IBGE",
         .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtUF_Sigla", .Field = "UF_Sigla", .Caption = "UF", .Width = 5, .ReadOnly = true,
         .TabStop = false},
        {.Kind = ckEdit, .Name = "edtUF_Nome", .Field = "UF_Nome", .Caption = "UF nome", .Beside = true,
         .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtUF_IBGE", .Field = "UF_IBGE", .Caption = "UF IBGE", .Width = 8, .Beside = true,
         .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtPais_Nome", .Field = "Pais_Nome", .Caption = "País", .Width = 20, .Beside = true,
         .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtLogradouro", .Field = "Logradouro", .Caption = "Logradoudo",
         .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 10, .Beside = true},
        {.Kind = ckEdit, .Name = "edtComplemento", .Field = "Complemento", .Caption = "Complemento",
         .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtBairro", .Field = "Bairro", .Caption = "Bairro", .Beside = true,
         .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtCEP", .Field = "CEP", .Caption = "CEP", .Width = 12},
    }});
    // Same pattern as navEndereco: null until the page below is built.
    TKywwDBNavigator* navAutenticacao = nullptr;
    // The three texts offered for Tipo are the ones AplicarTipoAutenticacao compares with;
    // changing a text here without changing it there would leave the fields of that type locked.
    // The five edits taken through .Into are those it locks and unlocks.
    pagAutenticacao = MontarPagina(this, {.Name = "pagAutenticacao", .Title = "Autenticação", .Source = dtsAutenticacao,
        .Rows = {
        {.Kind = ckNavigator, .Name = "navAutenticacao", .Buttons = {nbsPost, nbsCancel, nbsRefresh},
         .Into = &navAutenticacao},
        {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 15,
         .Items = {"Certificado", "Usuário", "Token"}, .Style = csDropDownList, .Into = &cbxTipo},
        {.Kind = ckEdit, .Name = "edtAmbiente", .Field = "Ambiente", .Caption = "Ambiente", .Width = 15, .Beside = true,
         .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtCertificado", .Field = "Certificado", .Caption = "Certificado", .Width = 30,
         .Into = &edtCertificado},
        {.Kind = ckEdit, .Name = "edtCertificado_Validade", .Field = "Certificado_Validade", .Caption = "Validade cert.",
         .Width = 12, .Beside = true, .Into = &edtCertificado_Validade},
        {.Kind = ckEdit, .Name = "edtUsuario", .Field = "Usuario", .Caption = "Usuário", .Width = 20,
         .Into = &edtUsuario},
        {.Kind = ckEdit, .Name = "edtSenha", .Field = "Senha", .Caption = "Senha", .Width = 20, .Beside = true,
         .Into = &edtSenha},
        {.Kind = ckEdit, .Name = "edtToken", .Field = "Token", .Caption = "Token", .Width = 40, .Into = &edtToken},
        {.Kind = ckEdit, .Name = "edtAutenticacaoDataHoraRegistro", .Field = "DataHoraRegistro",
         .Caption = "Data hora reg.", .Width = 18, .Beside = true, .ReadOnly = true, .TabStop = false},
    }});
    // clang-format on
    umaLinha("navEndereco", dsEndereco, &navEndereco);
    umaLinha("navAutenticacao", dsAutenticacao, &navAutenticacao);

    // Buttons of the pages that hold any number of rows, with insert and delete, unlike the
    // address and authentication pages, where "Alterar" starts the single row.
    const TSet<TKywwNavButtonStyle> padrao = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    pagRPS = MontarPagina(this, {.Name = "pagRPS",
                                 .Title = "RPS",
                                 .Source = dtsRPS,
                                 .Rows = {{.Kind = ckNavigator, .Name = "navRPS", .Buttons = padrao},
                                          {.Kind = ckGrid, .Name = "grdRPS"}}});
    pagUF = MontarPagina(this, {.Name = "pagUF",
                                .Title = "UF's",
                                .Source = dtsUF,
                                .Rows = {{.Kind = ckNavigator, .Name = "navUF", .Buttons = padrao},
                                         {.Kind = ckGrid, .Name = "grdUF", .Into = &grdUF}}});
    // Answers the ellipsis button that the dataset's AfterOpen, set in Preparar, puts on the UF_Id
    // column.
    grdUF->OnEditButtonClick = [this](TDBGrid&) { grdUFEditButtonClick(); };
    TKywwDBNavigator* navCertificado = nullptr;
    pagCertificado = MontarPagina(
        this, {.Name = "pagCertificado",
               .Title = "Certificado",
               .Source = dtsCertificado,
               .Rows = {{.Kind = ckNavigator, .Name = "navCertificado", .Buttons = padrao, .Into = &navCertificado},
                        {.Kind = ckGrid, .Name = "grdCertificado", .Into = &grdCertificado}}});
    // The file commands hang from a button of their own, beside the standard ones, because they
    // act on the certificate's bytes or on the service and not on the grid's columns.
    TKywwNavButton* mais = navCertificado->AddButton(QStringLiteral("navCertificadoMais"), QStringLiteral("Mais"));
    // The button is the menu's parent, so the menu is destroyed with it.
    auto* menu = new QMenu(mais);
    menu->setObjectName(QStringLiteral("popCertificado"));
    // Creates one menu entry from its object name, its label and the method to call. The method
    // pointer is captured by value, since the helper's parameters are gone when the entry is
    // triggered. The label goes through fromUtf8 so that accented letters survive; the object name
    // is plain ASCII.
    const auto item = [this, menu](const char* nome, const char* texto, void (TformCadEmpresaNFSe::*acao)()) {
        QAction* a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nome));
        KyConnect(a, &QAction::triggered, this, [this, acao] { (this->*acao)(); });
    };
    item("mniIncluirCertificado", "Incluir Certificado ( Upload )", &TformCadEmpresaNFSe::mniIncluirCertificadoClick);
    item("mniBaixarCertificado", "Baixar Certificado ( Download )", &TformCadEmpresaNFSe::mniBaixarCertificadoClick);
    item("mniEnviarCertificado", "Enviar certificado ao emissor NFS-e",
         &TformCadEmpresaNFSe::mniEnviarCertificadoClick);
    mais->setMenu(menu);
    // The menu opens at a single click, because the button has no action of its own.
    mais->setPopupMode(QToolButton::InstantPopup);

    // This page has no navigator: notes are added by "Nova NFS-e" and changed by the cancel and
    // update buttons, each after an answer from the service.
    pagNFSe = MontarPagina(
        this,
        {.Name = "pagNFSe",
         .Title = "NFS-e",
         .Source = dtsNFSe,
         .Rows = {
             LinhaBotao({.Name = "btnNovaNFSe", .Caption = "Nova NFS-e", .Width = 16}, [this] { btnNovaNFSeClick(); }),
             LinhaBotao({.Name = "btnBaixarNFSe", .Caption = "Baixar NFS-e", .Width = 16, .Beside = true},
                        [this] { btnBaixarNFSeClick(); }),
             LinhaBotao({.Name = "btnCancelarNFSe", .Caption = "Cancelar NFS-e", .Width = 16, .Beside = true},
                        [this] { btnCancelarNFSeClick(); }),
             LinhaBotao({.Name = "btnAtualizarNFSe", .Caption = "Atualizar NFS-e", .Width = 16, .Beside = true},
                        [this] { btnAtualizarNFSeClick(); }),
             {.Kind = ckGrid, .Name = "grdNFSe", .Into = &grdNFSe}}});
    // Keeps the user from typing over the status and links that came from the service; the
    // handlers still write through the dataset.
    grdNFSe->setReadOnly(true);
}

// Defined here, where EmissorNFSe.h is included, because a unique_ptr needs the complete type to
// delete the object it holds.
TformCadEmpresaNFSe::~TformCadEmpresaNFSe() = default;

// The base class prepares itself first, then each page is linked to its dataset, and only then
// does Preparar describe and open them, so the links are already in place when the master opens.
void TformCadEmpresaNFSe::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master is linked for posting only, since Preparar opens it and it stays open whatever
    // page is shown. The details are also opened and closed with their pages, which is why the
    // handlers below test Active() before reading one.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    for (auto [pagina, ds] : {std::pair{pagEndereco, dsEndereco},
                              {pagAutenticacao, dsAutenticacao},
                              {pagRPS, dsRPS},
                              {pagUF, dsUF},
                              {pagCertificado, dsCertificado},
                              {pagNFSe, dsNFSe}})
        FPageLinks->Add(pagina, {ds}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes the master and the six details, then sets their events, and opens the master last so
// that it opens with all of this in place. A column that only displays joined data carries
// ffReadOnly and no insert or modify flag, so it is never written.
void TformCadEmpresaNFSe::Preparar()
{
    using namespace cadEmpresaNFSe;
    TFBaseAssDBMap::Preparar();
    // std::bind_front keeps this pointer inside the columns' events, so the object must live as
    // long as the datasets do.
    TEvento* evento = &GetEvento();
    dsMestre->setIdField(QStringLiteral("Id"));
    // Completes the definition of a yes/no column. It receives a copy with only the name, origin
    // and label filled in and sets the type, the default 0 and the flags, so eRPS, for one, starts
    // unchecked in a new company. Flags given by the caller would be overwritten.
    const auto simNao = [](TKyMetaFieldDef d) {
        d.DataType = ftSmallint;
        d.DefaultValue = 0;
        d.Flags = kGravado;
        return d;
    };
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "NFSeEmpresa",
         .Joins = "LEFT JOIN PessoaEmpresa Agenciadora ON Agenciadora.Codigo = NFSeEmpresa.EmpresaAgenciadora_Codigo"
                  " LEFT JOIN Pessoa AgenciadoraPessoa ON AgenciadoraPessoa.Id = Agenciadora.Pessoa_Id",
         .Filter = "NFSeEmpresa.Id IS NULL",
         .Order = "NFSeEmpresa.NomeFantasia"},
        {
            {.FieldName = "Id", .Origin = "NFSeEmpresa.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "ChaveEmpresaExterno", .Origin = "NFSeEmpresa.ChaveEmpresaExterno", .DataType = ftString,
             .Size = 50, .DisplayLabel = "Chave externa", .Flags = ffInsert | ffModify | ffReadOnly},
            {.FieldName = "StatusEmpresa", .Origin = "NFSeEmpresa.StatusEmpresa", .DataType = ftString, .Size = 30,
             .DisplayLabel = "Status", .Flags = ffInsert | ffModify | ffReadOnly},
            {.FieldName = "CNPJ", .Origin = "NFSeEmpresa.CNPJ", .DataType = ftString, .Size = 18, .DisplayLabel = "CNPJ",
             .Flags = kGravado | ffRequired, .OnSetText = std::bind_front(&TEvento::CNPJSetText, evento)},
            {.FieldName = "IE", .Origin = "NFSeEmpresa.IE", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Inscrição estadual", .Flags = kGravado},
            {.FieldName = "IM", .Origin = "NFSeEmpresa.IM", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Inscrição municipal", .Flags = kGravado},
            {.FieldName = "RazaoSocial", .Origin = "NFSeEmpresa.RazaoSocial", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Razao social", .Flags = kGravado | ffRequired},
            {.FieldName = "NomeFantasia", .Origin = "NFSeEmpresa.NomeFantasia", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome fantasia", .Flags = kGravado | ffRequired},
            {.FieldName = "Telefone", .Origin = "NFSeEmpresa.Telefone", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Telefone", .Flags = kGravado},
            {.FieldName = "EMail", .Origin = "NFSeEmpresa.EMail", .DataType = ftString, .Size = 100,
             .DisplayLabel = "E-Mail", .Flags = kGravado},
            {.FieldName = "EmpresaAgenciadora_Codigo", .Origin = "NFSeEmpresa.EmpresaAgenciadora_Codigo",
             .DataType = ftString, .Size = 10, .DisplayLabel = "Empresa agenciadora código", .Flags = kGravado,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // Passes the code and name columns together, so that typing a code also
                     // brings the agency's name to the screen. The name itself is not stored: when
                     // the row is read it comes from the join with Pessoa.
                     GetEvento().EmpresaSetText(*dsMestre, QString(), QStringLiteral("EmpresaAgenciadora_Codigo"),
                                                QString(), QStringLiteral("EmpresaAgenciadora_Nome"), texto);
                 }},
            {.FieldName = "EmpresaAgenciadora_Nome", .Origin = "AgenciadoraPessoa.NomeUsual", .DataType = ftString,
             .DisplayLabel = "Empresa agenciadora nome", .Flags = ffReadOnly},
            {.FieldName = "CNAE", .Origin = "NFSeEmpresa.CNAE", .DataType = ftString, .Size = 20, .DisplayLabel = "CNAE",
             .Flags = kGravado},
            {.FieldName = "Servico_Codigo", .Origin = "NFSeEmpresa.Servico_Codigo", .DataType = ftString, .Size = 30,
             .DisplayLabel = "Serviço código", .Flags = kGravado},
            {.FieldName = "Servico_Descricao", .Origin = "NFSeEmpresa.Servico_Descricao", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Serviço descrição", .Flags = kGravado},
            {.FieldName = "AliquotaISS", .Origin = "NFSeEmpresa.AliquotaISS", .DataType = ftCurrency,
             .DisplayFormat = "#,##0.00", .DisplayLabel = "Alíquota ISS", .DefaultValue = 0,
             .Flags = kGravado | ffRequired},
            {.FieldName = "ItemListaServico", .Origin = "NFSeEmpresa.ItemListaServico", .DataType = ftString,
             .Size = 20, .DisplayLabel = "Item lista de serviço", .Flags = kGravado},
            {.FieldName = "RegimeEspecialTributacao", .Origin = "NFSeEmpresa.RegimeEspecialTributacao",
             .DataType = ftString, .Size = 40, .DisplayLabel = "Regima especial tributação", .Flags = kGravado},
            simNao({.FieldName = "eOptanteSimplesNacional", .Origin = "NFSeEmpresa.eOptanteSimplesNacional",
                    .DisplayLabel = "Optante pelo simples nacional"}),
            simNao({.FieldName = "eIncentivadorCultural", .Origin = "NFSeEmpresa.eIncentivadorCultural",
                    .DisplayLabel = "Insentivador cultural"}),
            simNao({.FieldName = "eRPS", .Origin = "NFSeEmpresa.eRPS", .DisplayLabel = "RPS"}),
            {.FieldName = "DataHoraRegistro", .Origin = "NFSeEmpresa.DataHoraRegistro", .DataType = ftDateTime,
             .DisplayLabel = "Data hora registro", .DefaultValue = "{DateTime}",
             .Flags = ffInsert | ffModify | ffRequired | ffReadOnly},
        });

    // The joins are all outer, so an address whose locality is missing still appears, with the
    // joined names empty. The country follows the same rule as in localidadePorId, the region's
    // country first and then the state's; keep the two alike, or the country shown after typing
    // would differ from the one shown after a refresh.
    dsEndereco->Metadata().Describe(
        {.TableName = "NFSeEmpresaEndereco",
         .Joins = "LEFT JOIN Localidade ON Localidade.Id = NFSeEmpresaEndereco.Localidade_Id"
                  " LEFT JOIN UF ON UF.Id = Localidade.UF_Id"
                  " LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
                  " LEFT JOIN Pais ON Pais.Id = IFNULL(PaisRegiao.Pais_Id, UF.Pais_Id)",
         .Order = "NFSeEmpresaEndereco.Id"},
        {
            {.FieldName = "Id", .Origin = "NFSeEmpresaEndereco.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "NFSeEmpresa_Id", .Origin = "NFSeEmpresaEndereco.NFSeEmpresa_Id", .DataType = ftInteger,
             .Flags = kDoMestre},
            {.FieldName = "Localidade_Id", .Origin = "NFSeEmpresaEndereco.Localidade_Id", .DataType = ftInteger,
             .DisplayLabel = "Localidade", .Flags = kGravado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // The id column comes first, then the six result columns in the order of
                     // localidadePorId's SELECT. The names, codes and country are only shown;
                     // Localidade_Id is the one value of the seven that is saved.
                     ExecutarEvento(localidadePorId(), *dsEndereco,
                                    {QStringLiteral("Localidade_Id"), QStringLiteral("Localidade_Nome"),
                                     QStringLiteral("Localidade_IBGE"), QStringLiteral("UF_Sigla"),
                                     QStringLiteral("UF_Nome"), QStringLiteral("UF_IBGE"), QStringLiteral("Pais_Nome")},
                                    texto);
                 }},
            {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString,
             .DisplayLabel = "Nome da localidade", .Flags = ffReadOnly},
            {.FieldName = "Localidade_IBGE", .Origin = "Localidade.CodigoIBGE", .DataType = ftString,
             .DisplayLabel = "Localidade código IBGE", .Flags = ffReadOnly},
            {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF",
             .Flags = ffReadOnly},
            {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "UF nome",
             .Flags = ffReadOnly},
            {.FieldName = "UF_IBGE", .Origin = "UF.CodigoIBGE", .DataType = ftString, .DisplayLabel = "UF IBGE",
             .Flags = ffReadOnly},
            {.FieldName = "Pais_Nome", .Origin = "Pais.Nome", .DataType = ftString, .DisplayLabel = "País",
             .Flags = ffReadOnly},
            {.FieldName = "Logradouro", .Origin = "NFSeEmpresaEndereco.Logradouro", .DataType = ftString,
             .Size = 150, .DisplayLabel = "Logradoudo", .Flags = kGravado | ffRequired},
            {.FieldName = "Bairro", .Origin = "NFSeEmpresaEndereco.Bairro", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Bairro", .Flags = kGravado | ffRequired},
            {.FieldName = "Complemento", .Origin = "NFSeEmpresaEndereco.Complemento", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Complemento", .Flags = kGravado},
            {.FieldName = "Numero", .Origin = "NFSeEmpresaEndereco.Numero", .DataType = ftInteger, .Size = 10,
             .DisplayLabel = "Número", .Flags = kGravado | ffRequired, .ValidChars = "0123456789"},
            {.FieldName = "CEP", .Origin = "NFSeEmpresaEndereco.CEP", .DataType = ftString, .Size = 10,
             .DisplayLabel = "CEP", .Flags = kGravado | ffRequired,
             .OnSetText = std::bind_front(&TEvento::CEPSetText, evento)},
        });

    // Senha and Token declare no .Size because the stored text is the sealed one, which is longer
    // than what the user typed. Changing Tipo reapplies the locks of the edits at once. Ambiente
    // and DataHoraRegistro have no modify flag, so they keep what was written with the new row.
    dsAutenticacao->Metadata().Describe(
        {.TableName = "NFSeEmpresaAutenticacao", .Order = "NFSeEmpresaAutenticacao.Id"},
        {
            {.FieldName = "Id", .Origin = "NFSeEmpresaAutenticacao.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "NFSeEmpresa_Id", .Origin = "NFSeEmpresaAutenticacao.NFSeEmpresa_Id", .DataType = ftInteger,
             .Flags = kDoMestre},
            {.FieldName = "Tipo", .Origin = "NFSeEmpresaAutenticacao.Tipo", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Tipo", .DisplayWidth = 15, .Flags = kGravado | ffRequired,
             .OnChange = [this](Field&) { AplicarTipoAutenticacao(); }},
            {.FieldName = "Certificado", .Origin = "NFSeEmpresaAutenticacao.Certificado", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Certificado", .DisplayWidth = 30, .Flags = kGravado},
            {.FieldName = "Certificado_Validade", .Origin = "NFSeEmpresaAutenticacao.Certificado_Validade",
             .DataType = ftDate, .DisplayLabel = "Validade cert.", .DisplayWidth = 20, .Flags = kGravado},
            {.FieldName = "Usuario", .Origin = "NFSeEmpresaAutenticacao.Usuario", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Usuário", .DisplayWidth = 15, .Flags = kGravado},
            {.FieldName = "Senha", .Origin = "NFSeEmpresaAutenticacao.Senha", .DataType = ftString,
             .DisplayLabel = "Senha", .DisplayWidth = 15, .Flags = kSegredo},
            {.FieldName = "Token", .Origin = "NFSeEmpresaAutenticacao.Token", .DataType = ftString,
             .DisplayLabel = "Token", .DisplayWidth = 30, .Flags = kSegredo},
            {.FieldName = "Ambiente", .Origin = "NFSeEmpresaAutenticacao.Ambiente", .DataType = ftString,
             .DisplayLabel = "Ambiente", .Flags = ffInsert | ffReadOnly},
            {.FieldName = "DataHoraRegistro", .Origin = "NFSeEmpresaAutenticacao.DataHoraRegistro",
             .DataType = ftDateTime, .DisplayLabel = "Data hora reg.", .DisplayWidth = 15, .DefaultValue = "{DateTime}",
             .Flags = ffInsert | ffReadOnly},
        });

    // Each row is a series and its number, both whole numbers and both required. This table is
    // spelled NfseEmpresaRPS, with a different case from the others; keep the same spelling in
    // every .Origin, because some servers distinguish case in table names.
    dsRPS->Metadata().Describe(
        {.TableName = "NfseEmpresaRPS", .Order = "NfseEmpresaRPS.Id"},
        {
            {.FieldName = "Id", .Origin = "NfseEmpresaRPS.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "NFSeEmpresa_Id", .Origin = "NfseEmpresaRPS.NFSeEmpresa_Id", .DataType = ftInteger,
             .Flags = kDoMestre},
            {.FieldName = "RPSSerie", .Origin = "NfseEmpresaRPS.RPSSerie", .DataType = ftInteger, .DisplayLabel = "Série",
             .DisplayWidth = 15, .Flags = kGravado | ffRequired},
            {.FieldName = "RPSNumero", .Origin = "NfseEmpresaRPS.RPSNumero", .DataType = ftInteger,
             .DisplayLabel = "RPSNumero", .DisplayWidth = 15, .Flags = kGravado | ffRequired},
        });

    // Only UF_Id is stored for each state; the name and the code come from the join and are there
    // to be read.
    dsUF->Metadata().Describe(
        {.TableName = "NFSeEmpresaUF", .Joins = "LEFT JOIN UF ON UF.Id = NFSeEmpresaUF.UF_Id",
         .Order = "NFSeEmpresaUF.Id"},
        {
            {.FieldName = "Id", .Origin = "NFSeEmpresaUF.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "NFSeEmpresa_Id", .Origin = "NFSeEmpresaUF.NFSeEmpresa_Id", .DataType = ftInteger,
             .Flags = kDoMestre},
            {.FieldName = "UF_Id", .Origin = "NFSeEmpresaUF.UF_Id", .DataType = ftInteger, .DisplayLabel = "UF id",
             .DisplayWidth = 10, .Flags = kGravado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // The id column first, then the name and the code, in the same order as
                     // ufPorId's SELECT.
                     ExecutarEvento(ufPorId(), *dsUF,
                                    {QStringLiteral("UF_Id"), QStringLiteral("UF_Nome"), QStringLiteral("UF_Sigla")},
                                    texto);
                 }},
            {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .DisplayWidth = 35, .Flags = ffReadOnly},
            {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "Sigla",
             .DisplayWidth = 8, .Flags = ffReadOnly},
        });

    // The certificate's bytes carry no insert or modify flag, so posting a change to the password
    // or to the dates does not send the file again. The password is required and, like those of
    // the authentication, is sealed when the row is posted.
    dsCertificado->Metadata().Describe(
        {.TableName = "NFSeEmpresaCertificado", .Order = "NFSeEmpresaCertificado.Id"},
        {
            {.FieldName = "Id", .Origin = "NFSeEmpresaCertificado.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "NFSeEmpresa_Id", .Origin = "NFSeEmpresaCertificado.NFSeEmpresa_Id", .DataType = ftInteger,
             .Flags = kDoMestre},
            // The file's bytes are written by "Incluir Certificado" alone; the grid tells whether there are any.
            {.FieldName = "Certificado", .Origin = "NFSeEmpresaCertificado.Certificado", .DataType = ftBlob,
             .DisplayLabel = "Certificado", .DisplayWidth = 12, .Flags = ffReadOnly,
             .OnGetText = [](Field& f, QString& texto, bool) {
                 // Null and zero bytes both show as blank; anything longer shows "(arquivo)", so
                 // the binary content never reaches the grid.
                 texto = f.IsNull() || f.AsBytes().isEmpty() ? QString() : QStringLiteral("(arquivo)");
             }},
            {.FieldName = "CertificadoSenha", .Origin = "NFSeEmpresaCertificado.CertificadoSenha", .DataType = ftString,
             .DisplayLabel = "Senha", .DisplayWidth = 30, .Flags = kSegredo | ffRequired},
            {.FieldName = "DataHoraExpiracao", .Origin = "NFSeEmpresaCertificado.DataHoraExpiracao",
             .DataType = ftDateTime, .DisplayLabel = "Data expiração", .DisplayWidth = 30, .Flags = kGravado},
            {.FieldName = "DataHoraRegistro", .Origin = "NFSeEmpresaCertificado.DataHoraRegistro",
             .DataType = ftDateTime, .DisplayLabel = "Data hora registro", .DisplayWidth = 30,
             .DefaultValue = "{DateTime}", .Flags = kGravado | ffRequired},
        });

    // The constant filter restricts the page to test notes. btnNovaNFSeClick writes exactly this
    // text into TipoEmissao; with any other spelling the new note would vanish from the list when
    // it is read again.
    dsNFSe->Metadata().Describe(
        {.TableName = "NFSe", .ConstFilter = "NFSe.TipoEmissao = 'Homologação'", .Order = "NFSe.Id"},
        {
            {.FieldName = "Id", .Origin = "NFSe.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "NFSeEmpresa_Id", .Origin = "NFSe.NFSeEmpresa_Id", .DataType = ftInteger, .Flags = kDoMestre},
            {.FieldName = "TipoEmissao", .Origin = "NFSe.TipoEmissao", .DataType = ftString, .Size = 20,
             .DisplayLabel = "Emissão", .DisplayWidth = 20, .Flags = kGravado},
            {.FieldName = "ChaveWebService", .Origin = "NFSe.ChaveWebService", .DataType = ftString, .Size = 60,
             .DisplayLabel = "Chave NFSe Id", .DisplayWidth = 30, .Flags = kGravado},
            {.FieldName = "Situacao", .Origin = "NFSe.Situacao", .DataType = ftString, .Size = 40,
             .DisplayLabel = "Situação", .DisplayWidth = 35, .Flags = kGravado},
            {.FieldName = "SituacaoMotivo", .Origin = "NFSe.SituacaoMotivo", .DataType = ftString, .Size = 255,
             .DisplayLabel = "Motivo da situação", .DisplayWidth = 20, .Flags = kGravado},
            {.FieldName = "LinkPDF", .Origin = "NFSe.LinkPDF", .DataType = ftString, .Size = 500,
             .DisplayLabel = "Link PDF", .DisplayWidth = 20, .Flags = kGravado},
            {.FieldName = "LinkXML", .Origin = "NFSe.LinkXML", .DataType = ftString, .Size = 500,
             .DisplayLabel = "Link XML", .Flags = kGravado | ffHide},
            {.FieldName = "DataCompetencia", .Origin = "NFSe.DataCompetencia", .DataType = ftDateTime,
             .DisplayLabel = "Data registro", .DisplayWidth = 20, .DefaultValue = "{Date}", .Flags = kGravado},
        });
    // clang-format on
    dsAutenticacao->BeforePost = [](DataSet& ds) {
        // The cast holds because this handler is installed on dsAutenticacao, which is a
        // TKyZDataSet; the event passes only the base type.
        selar(static_cast<TKyZDataSet&>(ds), "Senha");
        selar(static_cast<TKyZDataSet&>(ds), "Token");
    };
    // mniEnviarCertificadoClick opens this value again when it sends the certificate, so both need
    // the same key.
    dsCertificado->BeforePost = [](DataSet& ds) { selar(static_cast<TKyZDataSet&>(ds), "CertificadoSenha"); };
    // With the OnChange of Tipo, these two events cover the ways the current type can change:
    // opening the list, moving to another row and editing the value.
    dsAutenticacao->AfterOpen = [this](DataSet&) { AplicarTipoAutenticacao(); };
    dsAutenticacao->AfterScroll = [this](DataSet&) { AplicarTipoAutenticacao(); };
    // Applied at each opening, since the page link closes and reopens this dataset.
    dsUF->AfterOpen = [this](DataSet&) { grdUF->SetButtonStyle(QStringLiteral("UF_Id"), cbsEllipsis); };
    // A company goes with its six lists, in the delete's transaction.
    dsMestre->BeforeDelete = [this](DataSet& ds) {
        // The id is taken while the row is still the current one. If removing the lists raises,
        // the exception leaves this event before the company's own row is deleted.
        ExcluirListasEmpresaNFSe(*dsMestre->Connection(), ds.FieldByName(QStringLiteral("Id")).AsInteger());
    };
    // The master starts with the filter NFSeEmpresa.Id IS NULL, which matches no stored company
    // because Id is the key. The window therefore opens empty, until navMestreLocalizarClick
    // replaces the filter.
    dsMestre->Open();
}

// Lets the user type only in the fields that belong to the authentication type. "Certificado"
// frees the certificate and its validity, "Usuário" the user and password, "Token" the token
// alone; with no type all five are locked. Only the controls change: values already stored in the
// other columns stay.
void TformCadEmpresaNFSe::AplicarTipoAutenticacao()
{
    // A closed or empty list gives an empty type. A row still being inserted is tested separately,
    // because the list may count as empty until that row is posted, and its Tipo already has to
    // take effect.
    const QString tipo = dsAutenticacao->Active() && !dsAutenticacao->IsEmpty()
                             ? dsAutenticacao->FieldByName(QStringLiteral("Tipo")).AsString()
                         : dsAutenticacao->Active() && dsAutenticacao->State() == TDataSetState::dsInsert
                             ? dsAutenticacao->FieldByName(QStringLiteral("Tipo")).AsString()
                             : QString();
    // The focus policy goes together with the read-only state so that the Tab key passes over a
    // locked field.
    const auto permitir = [](TKyDBEdit* e, bool sim) {
        e->setReadOnly(!sim);
        e->setFocusPolicy(sim ? Qt::StrongFocus : Qt::NoFocus);
    };
    permitir(edtCertificado, tipo == QLatin1String("Certificado"));
    permitir(edtCertificado_Validade, tipo == QLatin1String("Certificado"));
    // The accented text needs QStringLiteral: QLatin1String would read the two UTF-8 bytes of "ú"
    // as two characters and the comparison would fail. The plain ASCII names beside it work either
    // way.
    permitir(edtUsuario, tipo == QStringLiteral("Usuário"));
    permitir(edtSenha, tipo == QStringLiteral("Usuário"));
    permitir(edtToken, tipo == QLatin1String("Token"));
}

// Replaces the master's filter with the id of the company found, so the window shows that one
// company. Giving up the search leaves the current filter and row alone.
void TformCadEmpresaNFSe::navMestreLocalizarClick()
{
    TNFSeEmpresa e;
    if (GetBusca().NFSeEmpresa(e))
        Filtrar(dsMestre, QStringLiteral("NFSeEmpresa.Id = ") + QString::number(e.Id));
}

// Fills the code and the name in one go, the same two columns that typing a code fills, so both
// ways leave the row alike.
void TformCadEmpresaNFSe::edtEmpresaAgenciadora_CodigoButtonClick()
{
    TEmpresa e;
    if (GetBusca().Empresa(e, false))
        PreencherDaBusca(*dsMestre,
                         {{"EmpresaAgenciadora_Codigo", e.Codigo}, {"EmpresaAgenciadora_Nome", e.NomeUsual}});
}

// Cancelling leaves the address untouched. Otherwise the same seven columns are filled as when the
// id is typed, so a column added to localidadePorId has to be added here as well.
void TformCadEmpresaNFSe::edtLocalidade_IdButtonClick()
{
    TLocalidade l;
    if (!GetBusca().Localidade(l))
        return;
    PreencherDaBusca(*dsEndereco, {{"Localidade_Id", l.Id},
                                   {"Localidade_Nome", l.Nome},
                                   {"Localidade_IBGE", l.IBGE},
                                   {"UF_Sigla", l.UF_Sigla},
                                   {"UF_Nome", l.UF_Nome},
                                   {"UF_IBGE", l.UF_IBGE},
                                   {"Pais_Nome", l.Pais_Nome}});
}

void TformCadEmpresaNFSe::grdUFEditButtonClick()
{
    // The grid raises this event whatever column the button belongs to; the search is meant for
    // UF_Id alone.
    if (!BuscaNaColuna(*grdUF, "UF_Id"))
        return;
    TUF uf;
    if (GetBusca().UF(uf))
        PreencherDaBusca(*dsUF, {{"UF_Id", uf.Id}, {"UF_Nome", uf.Nome}, {"UF_Sigla", uf.Sigla}});
}

// Gives the key under which the service knows the current company, and raises when there is none.
// The handlers that send a certificate or work on a note call it, so the message to register the
// company comes before any request. Blanks alone count as no key.
QString TformCadEmpresaNFSe::chaveExterna()
{
    VerificarRegistro();
    const QString chave = dsMestre->FieldByName(QStringLiteral("ChaveEmpresaExterno")).AsString().trimmed();
    if (chave.isEmpty())
        RaiseError(QStringLiteral("A empresa não está cadastrada no emissor NFS-e: cadastre-a antes."));
    return chave;
}

// Key of the note under the cursor, or an empty string when the list is closed, has no rows or the
// note has no key. Callers treat the three cases alike, as nothing to work on.
QString TformCadEmpresaNFSe::nfseAtual() const
{
    if (!dsNFSe->Active() || dsNFSe->IsEmpty())
        return QString();
    return dsNFSe->FieldByName(QStringLiteral("ChaveWebService")).AsString().trimmed();
}

// ---- The company at the service

void TformCadEmpresaNFSe::mniCadastrarClick()
{
    // The current company is checked before the wait window appears, so that no message has to
    // compete with it.
    VerificarRegistro();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde..."),
                QStringLiteral("Cadastrando/Alterando dados da empresa junto ao emissor NFS-e."));
    const int id = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    // The document is read from the database by the company's id, so what is sent is the stored
    // company with its address, not what the controls show.
    FEmissor->Empresa = DocumentoEmpresaNFSe(*dsMestre->Connection(), id);
    const QString empresaId = FEmissor->CadastrarEmpresa();
    // Decided before the key is stored: afterwards the column would be filled and a first
    // registration would be announced as a change. A company that already has a key keeps it, and
    // the id returned by the service is not written over it.
    const bool nova = dsMestre->FieldByName(QStringLiteral("ChaveEmpresaExterno")).AsString().trimmed().isEmpty();
    if (nova)
        dsMestre->PostValue(QStringLiteral("ChaveEmpresaExterno"), empresaId);
    // Closed before the message, so that the two windows do not overlap.
    espera.Close();
    InfoMsg(nova ? QStringLiteral("Cadastro realizado com sucesso!")
                 : QStringLiteral("Cadastro alterado com sucesso!"));
}

// Compares the stored company with the service and fills in what is missing. It never sends the
// company's data: the one request it makes is a query by the external key.
void TformCadEmpresaNFSe::mniValidarClick()
{
    VerificarSalvar();
    if (!dsMestre->Active() || dsMestre->IsEmpty()) {
        WarningMsg(QStringLiteral("Nenhum cadastro selecionado para validação!"));
        return;
    }
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Validando informações da empresa junto ao emissor NFS-e."));
    // chaveExterna raises here for a company that was never registered, and the wait window goes
    // away with the exception.
    const TEmpresaLidaNFSe lida = FEmissor->ConsultarEmpresa(chaveExterna());
    // What is stored already stays: only an empty column takes the service's value.
    const auto vazio = [this](const char* c) {
        return dsMestre->FieldByName(QLatin1String(c)).IsNull()
               || dsMestre->FieldByName(QLatin1String(c)).AsString().isEmpty();
    };
    if (vazio("ChaveEmpresaExterno"))
        dsMestre->PostValue(QStringLiteral("ChaveEmpresaExterno"), lida.Id);
    if (vazio("StatusEmpresa"))
        dsMestre->PostValue(QStringLiteral("StatusEmpresa"), lida.Status);
    // A zero date means that the service gave none, and it is not stored as if it were a real one.
    if (vazio("DataHoraRegistro") && !lida.DataCriacao.isZero())
        dsMestre->PostValue(QStringLiteral("DataHoraRegistro"), Variant(lida.DataCriacao));
    espera.Close();
    // Shows the status just received, which can differ from the StatusEmpresa on the form: a
    // column that already held a text was not updated above.
    InfoMsg(QStringLiteral("Registro: ") + lida.Status);
}

void TformCadEmpresaNFSe::mniListarClick()
{
    // Declared outside the block so that the result outlives the wait window, which is destroyed
    // at the closing brace, before the list is shown.
    std::vector<TEmpresaEmissorNFSe> empresas;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Listando empresas cadastradas no emissor NFS-e."));
        empresas = FEmissor->ListarEmpresas(TContextoListaNFSe::Lista);
    }
    // The list lives in memory only, apart from the registry's tables, so looking at it changes no
    // stored company. An empty answer ends without opening a window.
    TKyClientDataSet lista;
    ListaEmpresasNFSe(lista, empresas);
    if (lista.IsEmpty())
        return;
    lista.First();
    ConsultaDlg(&lista, 900, 450, QStringLiteral("Lista de empresas"), QString());
}

void TformCadEmpresaNFSe::mniImportarClick()
{
    // Pending changes on the form are settled before the import, which writes to the same tables
    // directly and not through the form's datasets.
    VerificarSalvar();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde..."), QStringLiteral("Importando empresas cadastradas no emissor NFS-e."));
    const std::vector<TEmpresaEmissorNFSe> empresas = FEmissor->ListarEmpresas(TContextoListaNFSe::Importacao);
    if (empresas.empty()) {
        espera.Close();
        WarningMsg(QStringLiteral("Não foram encontrados registros no emissor NFS-e!"));
        return;
    }
    // Declared outside the try block, because the counts also have to be reported when the import
    // stops halfway.
    int inseridos = 0;
    int atualizados = 0;
    // The form's own connection is used, the one through which the datasets read what is being
    // imported.
    SqlConnection& c = *dsMestre->Connection();
    // Shared by the normal end and by the error path. It closes the wait window and reports only
    // when something was stored: three inserted and one updated give a message with 3 and 1, while
    // an import in which every update was refused ends in silence.
    const auto concluir = [&] {
        espera.Close();
        if (inseridos + atualizados > 0)
            InfoMsg(
                QStringLiteral("Importação realizada com sucesso!\r\n\r\nQuantidade de registros inseridos..: %1\r\n"
                               "Quantidade de registros atualizados: %2")
                    .arg(inseridos)
                    .arg(atualizados));
    };
    try {
        for (std::size_t k = 0; k < empresas.size(); ++k) {
            espera.setMsg(QStringLiteral("Importando cadastro %1 de %2").arg(k).arg(empresas.size()));
            espera.Update(false);
            const TEmpresaEmissorNFSe& e = empresas[k];
            // The CNPJ decides the path: 0 means that the company is not in the registry and it is
            // inserted without asking. If the service lists the same CNPJ twice, the second
            // occurrence finds the row just inserted and becomes an update that needs the user's
            // consent.
            if (EmpresaNFSePorCNPJ(c, e.CNPJ) == 0) {
                InserirEmpresaNFSe(c, e);
                ++inseridos;
            } else if (cadEmpresaNFSe::perguntar(QStringLiteral("Deseja atualizar os dados da empresa ")
                                                 + e.NomeFantasia + QStringLiteral(" CNPJ: ") + e.CNPJ
                                                 + QLatin1Char('?'))) {
                // Reached only after a "Yes"; a refused company is skipped and enters neither
                // count. Each accepted update also appends authentication and RPS rows, so
                // importing the same company repeatedly adds to those lists.
                AtualizarEmpresaNFSe(c, e);
                ++atualizados;
            }
        }
    } catch (...) {
        // The companies stored before the error stay, and are counted.
        try {
            // A failure while reporting is swallowed on purpose, so that it does not take the
            // place of the error that stopped the import.
            concluir();
        } catch (...) {
        }
        // Rethrows the original exception with its type and text, so that the user still sees why
        // the import stopped after reading how far it got.
        throw;
    }
    // Outside the try block: an error raised here would otherwise make the catch report the counts
    // a second time.
    concluir();
}

// ---- Certificates

void TformCadEmpresaNFSe::mniIncluirCertificadoClick()
{
    // Ends an edit in progress, so that the row to receive the file is a stored one with its Id;
    // the UPDATE below finds it by that Id.
    dsCertificado->CheckBrowseMode();
    if (!dsCertificado->Active() || dsCertificado->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // Nothing has been written yet, so cancelling the choice leaves the row as it was.
    const QString arquivo = EscolherArquivo(false, QStringLiteral("Selecione o Certificado"),
                                            cadEmpresaNFSe::SFiltroCertificado, QStringLiteral("*.pfx"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("O arquivo não pôde ser lido: %1").arg(arquivo));
    // The whole file is read into memory and stored byte for byte. Its content is not examined and
    // the password is not tried against it.
    const QByteArray bytes = f.readAll();
    // A direct UPDATE, because the dataset describes this column as read-only and would not send
    // it in a post.
    KyExecSQL(*dsCertificado->Connection(),
              QStringLiteral("UPDATE NFSeEmpresaCertificado SET Certificado = :Certificado WHERE Id = :Id"),
              {{"Certificado", Variant(bytes)}, {"Id", dsCertificado->FieldByName(QStringLiteral("Id")).AsInteger()}});
    // The dataset does not know of the UPDATE; reading the row again makes the grid show
    // "(arquivo)" and gives mniBaixarCertificadoClick the new bytes.
    dsCertificado->RefreshRecord();
}

// Writes the stored bytes back to a file, unchanged. A row without a file ends in silence, and so
// does a refusal or a cancelled choice. The password is not included and stays sealed in its
// column.
void TformCadEmpresaNFSe::mniBaixarCertificadoClick()
{
    if (!dsCertificado->Active() || dsCertificado->IsEmpty())
        return;
    const QByteArray bytes = dsCertificado->FieldByName(QStringLiteral("Certificado")).AsBytes();
    if (bytes.isEmpty() || !cadEmpresaNFSe::perguntar(QStringLiteral("Deseja baixar o certificado?")))
        return;
    const QString arquivo = EscolherArquivo(true, QStringLiteral("Selecione o Certificado"),
                                            cadEmpresaNFSe::SFiltroCertificado, QStringLiteral("*.pfx"));
    if (!arquivo.isEmpty())
        cadEmpresaNFSe::gravarArquivo(arquivo, bytes);
}

void TformCadEmpresaNFSe::mniEnviarCertificadoClick()
{
    // Asked first, so that an unregistered company is refused before the user goes looking for a
    // file.
    const QString chave = chaveExterna();
    dsCertificado->CheckBrowseMode();
    if (!dsCertificado->Active() || dsCertificado->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // The file sent is the one picked here, not the bytes stored in the row. From the row come the
    // password and, when it is still empty, the place for the expiry date.
    const QString arquivo = EscolherArquivo(false, QStringLiteral("Selecione o Certificado"),
                                            cadEmpresaNFSe::SFiltroCertificado, QStringLiteral("*.pfx"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("O arquivo não pôde ser lido: %1").arg(arquivo));
    // The column holds the password sealed. It is opened only at this point and raises if it was
    // sealed under a key other than this station's.
    QString senha = AbrirSegredoNFSe(dsCertificado->FieldByName(QStringLiteral("CertificadoSenha")).AsString());
    const TCertificadoEnviadoNFSe r =
        FEmissor->EnviarCertificado(chave, QFileInfo(arquivo).fileName(), f.readAll(), senha);
    // The clear password is erased from memory once the service has answered.
    WipeText(senha);
    Field& expiracao = dsCertificado->FieldByName(QStringLiteral("DataHoraExpiracao"));
    // An expiry date already on the row is kept; the service's date fills only an empty column.
    if (expiracao.IsNull() && !r.DataVencimento.isEmpty()) {
        // The date arrives as text: the ISO form is tried first, then a form such as "2030-05-31
        // 23:59:59". If neither reads it, the column stays empty, and the message below still
        // shows the text as received.
        QDateTime d = QDateTime::fromString(r.DataVencimento, Qt::ISODate);
        if (!d.isValid())
            d = QDateTime::fromString(r.DataVencimento, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (d.isValid())
            dsCertificado->PostValue(QStringLiteral("DataHoraExpiracao"), Variant(TDateTime::fromQDateTime(d)));
    }
    InfoMsg(QStringLiteral("Certificado: ") + r.Nome + QStringLiteral("\r\nData vencimento: ") + r.DataVencimento);
}

// ---- Test NFS-e

void TformCadEmpresaNFSe::btnNovaNFSeClick()
{
    // The key is obtained before the question, so a company that is not registered gets the error
    // and not a question that leads nowhere.
    const QString chave = chaveExterna();
    if (!cadEmpresaNFSe::perguntar(QStringLiteral("Deseja emitir uma NFS-e de homologação?")))
        return;
    // Outside the block, so that the wait window is gone before the row is added and the message
    // appears.
    QString nfe;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Emitindo Nota fiscal de homologação!"));
        nfe = FEmissor->EmitirNFSeTeste(chave);
    }
    // An empty key means that no note came out of the request, so no row is created.
    if (nfe.isEmpty())
        return;
    // The list may be closed if its page has not been shown, and a row can only be appended to an
    // open one.
    if (!dsNFSe->Active())
        dsNFSe->Open();
    dsNFSe->Append();
    // The key is stored in capitals, and that form is what later goes to the service when the note
    // is queried, cancelled or downloaded. The message shows it as the service returned it.
    dsNFSe->ForceValue(QStringLiteral("ChaveWebService"), nfe.toUpper());
    // The same text as the constant filter of dsNFSe, which keeps the new note in the list.
    dsNFSe->ForceValue(QStringLiteral("TipoEmissao"), QStringLiteral("Homologação"));
    dsNFSe->Post();
    InfoMsg(QStringLiteral("Nota fiscal Gerada com sucesso!\r\n\r\nNFS-e ") + nfe);
}

void TformCadEmpresaNFSe::btnAtualizarNFSeClick()
{
    const QString chave = chaveExterna();
    // Taken before the question, so that with no note selected the handler ends without asking
    // anything.
    const QString nfe = nfseAtual();
    if (nfe.isEmpty() || !cadEmpresaNFSe::perguntar(QStringLiteral("Deseja atualizar dados da NFS-e?")))
        return;
    // An optional, because the query may bring back no note; in that case the row is left
    // untouched and no message is shown.
    std::optional<TNFSeConsultada> n;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Atualizando dados da NFS-e..."));
        n = FEmissor->ConsultarNFSe(chave, nfe);
    }
    if (!n)
        return;
    // The status and its reason are always replaced, even by empty text. The date and the links
    // change only when the service sent them, so an answer without a PDF link does not erase the
    // one stored earlier.
    dsNFSe->Edit();
    dsNFSe->ForceValue(QStringLiteral("Situacao"), n->Status);
    dsNFSe->ForceValue(QStringLiteral("SituacaoMotivo"), n->MotivoStatus);
    if (!n->Data.isZero())
        dsNFSe->ForceValue(QStringLiteral("DataCompetencia"), Variant(n->Data));
    if (!n->LinkPDF.isEmpty())
        dsNFSe->ForceValue(QStringLiteral("LinkPDF"), n->LinkPDF);
    if (!n->LinkXML.isEmpty())
        dsNFSe->ForceValue(QStringLiteral("LinkXML"), n->LinkXML);
    // One post for all the columns, so the row does not show a new status beside old links.
    dsNFSe->Post();
    InfoMsg(QStringLiteral("Dados da NFS-e atualizada com sucesso!"));
}

// Cancels at the service first and marks the row afterwards, so the list never shows as cancelled
// a note whose cancellation was not confirmed.
void TformCadEmpresaNFSe::btnCancelarNFSeClick()
{
    const QString chave = chaveExterna();
    const QString nfe = nfseAtual();
    if (nfe.isEmpty() || !cadEmpresaNFSe::perguntar(QStringLiteral("Deseja cancelar a NFS-e emitida?")))
        return;
    bool cancelada = false;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Cancelando NFS-e ") + nfe);
        cancelada = FEmissor->CancelarNFSe(chave, nfe);
    }
    // Without confirmation the row keeps its status. The note is not removed from the list in
    // either case; only Situacao changes.
    if (!cancelada)
        return;
    dsNFSe->PostValue(QStringLiteral("Situacao"), QStringLiteral("Cancelada"));
    InfoMsg(QStringLiteral("NFS-e ") + nfe + QStringLiteral(" cancelada com sucesso!"));
}

void TformCadEmpresaNFSe::btnBaixarNFSeClick()
{
    if (!cadEmpresaNFSe::perguntar(QStringLiteral("Deseja baixar NFS-e?")))
        return;
    // Read after the question, unlike in the other handlers, and a missing note is answered with a
    // warning.
    const QString nfe = nfseAtual();
    if (nfe.isEmpty()) {
        WarningMsg(QStringLiteral("Não existe NFS-e para ser consultada!"));
        return;
    }
    // Looks at the status stored in the row, which is as recent as the last "Atualizar NFS-e". A
    // denied note is refused here, before any request.
    if (dsNFSe->FieldByName(QStringLiteral("Situacao")).AsString() == QLatin1String("Negada")) {
        WarningMsg(QStringLiteral("Não existe NFS-e para ser consultada, situação negada!"));
        return;
    }
    // Asked only after the checks that need nothing but the local row.
    const QString chave = chaveExterna();
    // The name proposed is the NFS-e's id, which cannot leave the folder chosen.
    const QString arquivo =
        EscolherArquivo(true, QStringLiteral("Selecione o arquivo"), QStringLiteral("PDF (*.pdf)|*.pdf"),
                        QStringLiteral("*.pdf"), SegmentoNFSe(nfe) + QStringLiteral(".pdf"));
    // The request is made only once there is a place to save to, so cancelling the dialog costs no
    // download.
    if (arquivo.isEmpty())
        return;
    // Declared outside the block so that the wait window closes before the file is written and a
    // write error appears on its own.
    QByteArray pdf;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Fazendo download da NFS-e: ") + nfe);
        pdf = FEmissor->BaixarPDF(chave, nfe);
    }
    // Raises when the file cannot be written completely, so an incomplete save does not pass
    // unnoticed.
    cadEmpresaNFSe::gravarArquivo(arquivo, pdf);
}

// The form has no parent and belongs to the unique_ptr. ShowModal returns when the window is
// closed, and the form is destroyed right after, so each call starts with a new form and an empty
// master.
void ExibirFormCadEmpresaNFSe()
{
    std::unique_ptr<TformCadEmpresaNFSe> f(CreateForm<TformCadEmpresaNFSe>(nullptr));
    f->ShowModal();
}
