/*
 * Edits a version and, for versions of type Seccionamento, the list of sections that receive it.
 * The version is the master dataset and the list its detail, tied by the version's id; the second
 * page is shown and enabled only while the type calls for it. Sections enter the list one by one
 * through the grid, or in bulk by state or CEEM. The bulk changes go straight to the database, so
 * pending edits are settled before them and the list is reopened after them.
 */
#include "uCadVersao.h"

#include "DataModule.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "SeccionamentosFiltro.h"
#include "Versoes.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QStyle>

namespace {

// Must stay equal to the item offered by the update type box, since tipoSeccionamento compares the
// stored text with it.
const QString STipoSeccionamento = QStringLiteral("Seccionamento");

} // namespace

TFCadVersao::TFCadVersao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadVersao"));
    setWindowTitle(QStringLiteral("Cadastro de versões do sistema"));
    resize(700, 500);
    dsSeccionamento = new TKyZDataSet(this);
    dsSeccionamento->setObjectName(QStringLiteral("dsSeccionamento"));
    if (DM)
        dsSeccionamento->setConnection(&DM->Connection);
    // The list follows the master: it holds the rows whose Versao_Id equals the Id of the current
    // version, and changes when another version is found.
    dsSeccionamento->setMasterSource(dtsMestre);
    dsSeccionamento->setMasterFields(QStringLiteral("Id"));
    dsSeccionamento->setDetailFields(QStringLiteral("Versao_Id"));
    dtsSeccionamento = new TKyDataSource(dsSeccionamento, this);
    dtsSeccionamento->setObjectName(QStringLiteral("dtsSeccionamento"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro de versões do sistema",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 10, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Número da Versão", .Width = 20},
            {.Kind = ckDatePicker, .Name = "edtDataPublicacao", .Field = "DataPublicacao", .Caption = "Data de publicação",
             .Width = 12, .Beside = true},
            {.Kind = ckEdit, .Name = "edtSistema_Id", .Field = "Sistema_Id", .Caption = "Sistema", .Width = 8},
            {.Kind = ckEdit, .Name = "edtSistema_Descricao", .Field = "Sistema_Descricao", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckCheckBox, .Name = "chkPublicada", .Field = "Publicada", .Caption = "Publicada?"},
            {.Kind = ckCheckBox, .Name = "chkCritica", .Field = "Critica", .Caption = "Crítica?", .Beside = true},
            {.Kind = ckCheckBox, .Name = "chkAtivo", .Field = "Ativo", .Caption = "Ativa?", .Beside = true},
            {.Kind = ckEdit, .Name = "edtArquivoZip", .Field = "ArquivoZip", .Caption = "Arquivo Zip"},
            {.Kind = ckComboBox, .Name = "cbxTipoAtualizacao", .Field = "TipoAtualizacao", .Caption = "Tipo de Atualização",
             .Width = 20, .Items = {"Todos", "Seccionamento"}, .Style = csDropDownList},
        }});
    // This page works on the detail's data source, not the master's. Building it fills
    // navSeccionamento and grdSeccionamento through Into, so the buttons and handlers below can
    // only be added afterwards.
    pagSeccionamento = MontarPagina(this, {.Name = "pagSeccionamento", .Title = "Seccionamento",
        .Subtitle = "Seccionamento que irão receber a versão", .Source = dtsSeccionamento,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navSeccionamento", .Into = &navSeccionamento},
            {.Kind = ckGrid, .Name = "grdSeccionamento", .Into = &grdSeccionamento},
        }});
    // clang-format on
    navUF = navSeccionamento->AddButton(QStringLiteral("navUF"), QStringLiteral("UF"),
                                        style()->standardIcon(QStyle::SP_DirIcon));
    navUF->setHint(QStringLiteral("Adicionar seccionamentos "));
    navCEEM = navSeccionamento->AddButton(QStringLiteral("navCEEM"), QStringLiteral("CEEM"),
                                          style()->standardIcon(QStyle::SP_DirOpenIcon));
    navLimpar = navSeccionamento->AddButton(QStringLiteral("navLimpar"), QStringLiteral("Limpar"),
                                            style()->standardIcon(QStyle::SP_TrashIcon));
    navLimpar->setHint(QStringLiteral("Limpar seccionamentos "));
    navUF->OnClick = [this](QObject*) { navUFClick(); };
    navCEEM->OnClick = [this](QObject*) { navCEEMClick(); };
    navLimpar->OnClick = [this](QObject*) { navLimparClick(); };
    grdSeccionamento->OnEditButtonClick = [this](TDBGrid&) { grdSeccionamentoEditButtonClick(); };
    // Tab walks the cells of a row being typed; otherwise it leaves the grid.
    dtsSeccionamento->OnStateChange = [this](DataSource&) {
        grdSeccionamento->setOptions(grdSeccionamento->Options().with(dgTabs, dsSeccionamento->IsEditing()));
    };
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

// Both pages are tied to their datasets before Preparar opens them, each page to its own dataset.
void TFCadVersao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagSeccionamento, {dsSeccionamento}, {paPost});
    Preparar();
}

// Describes both datasets and installs their handlers before opening, so that the first open
// already runs AfterOpen. The master starts with a filter on a null key and therefore shows no
// version until one is searched for or inserted.
void TFCadVersao::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Versao", .Joins = "LEFT JOIN Sistema ON Sistema.Id = Versao.Sistema_Id",
                                   .Filter = "Versao.Id IS NULL", .Order = "Versao.Id"}, {
        {.FieldName = "Id", .Origin = "Versao.Id", .DataType = ftInteger, .DisplayLabel = "Ident.", .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Versao.Descricao", .DataType = ftString, .DisplayLabel = "Número da Versão",
         .Flags = auditado | ffRequired},
        {.FieldName = "DataPublicacao", .Origin = "Versao.DataPublicacao", .DataType = ftDate,
         .DisplayLabel = "Data de publicação", .Flags = auditado | ffRequired},
        {.FieldName = "Sistema_Id", .Origin = "Versao.Sistema_Id", .DataType = ftInteger, .DisplayLabel = "Sistema",
         .Flags = auditado | ffRequired,
         .OnSetText = [](Field& f, const QString& texto) {
             // A typed system id is looked up in Sistema and the description field is filled with
             // it, so the two stay in step.
             GetEvento().LookupSetText(f, f.dataSet()->FieldByName("Sistema_Descricao"), QStringLiteral("Id"),
                                       QStringLiteral("Descricao"), QStringLiteral("Sistema"), QString(), texto,
                                       QStringLiteral("Sistema não cadastrado ou indisponível: %d"));
         }},
        {.FieldName = "Sistema_Descricao", .Origin = "Sistema.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição do sistema", .Flags = ffReadOnly},
        // No default: a box never touched is refused as missing.
        {.FieldName = "Publicada", .Origin = "Versao.Publicada", .DataType = ftInteger, .DisplayLabel = "Publicada?",
         .Flags = auditado | ffRequired},
        {.FieldName = "Critica", .Origin = "Versao.Critica", .DataType = ftInteger, .DisplayLabel = "Crítica?",
         .Flags = auditado | ffRequired},
        {.FieldName = "Ativo", .Origin = "Versao.Ativo", .DataType = ftInteger, .DisplayLabel = "Ativa?",
         .Flags = auditado | ffRequired},
        // Required through the checks of the save, which say what is missing.
        {.FieldName = "ArquivoZip", .Origin = "Versao.ArquivoZip", .DataType = ftString, .DisplayLabel = "Arquivo Zip",
         .Flags = auditado},
        {.FieldName = "TipoAtualizacao", .Origin = "Versao.TipoAtualizacao", .DataType = ftString,
         .DisplayLabel = "Tipo de Atualização", .Flags = auditado},
    });
    // In the list, Versao_Id is written on insert only, so a row cannot be moved to another
    // version. The inner join supplies the code and name shown, and the list is sorted by that
    // name.
    dsSeccionamento->setIdField(QStringLiteral("Id"));
    dsSeccionamento->Metadata().Describe({.TableName = "VersaoSeccionamento",
                                          .Joins = "JOIN Seccionamento ON Seccionamento.Id = VersaoSeccionamento.Seccionamento_Id",
                                          .Order = "Seccionamento.Nome"}, {
        {.FieldName = "Id", .Origin = "VersaoSeccionamento.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Versao_Id", .Origin = "VersaoSeccionamento.Versao_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Seccionamento_Id", .Origin = "VersaoSeccionamento.Seccionamento_Id", .DataType = ftInteger,
         .Flags = auditado | ffHide | ffRequired},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 8,
         .OnSetText = [](Field& f, const QString& texto) {
             // The typed code is not stored; it serves to find the section, whose id, code and
             // name are set together. Seccionamento_Id is the required field that ties the row to
             // the section.
             GetEvento().SeccionamentoSetText(*f.dataSet(), QStringLiteral("Seccionamento_Id"),
                                              QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                              texto, false);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 20, .Flags = ffReadOnly},
    });
    // clang-format on
    dsMestre->BeforePost = [](DataSet& ds) {
        Field& tipo = ds.FieldByName("TipoAtualizacao");
        // Both checks run before the row is posted, and the first one that fails raises its error
        // on its own field. With both values missing, the type is reported first.
        if (tipo.AsString().isEmpty())
            RaiseFieldError(&tipo, QStringLiteral("É necessário selecionar o tipo de atualização."));
        Field& zip = ds.FieldByName("ArquivoZip");
        // A name made only of blanks counts as missing.
        if (zip.AsString().trimmed().isEmpty())
            RaiseFieldError(&zip, QStringLiteral("É necessário o nome do arquivo zip."));
    };
    // A version goes with its section list.
    dsMestre->BeforeUpdate = [this](DataSet& ds, TUpdateKind kind) {
        // The list is cleared before the version's own row is deleted, while that row still
        // exists: the clearing locks it and throws when it is not found.
        if (kind == ukDelete)
            LimparSeccionamentosVersao(*dsMestre->Connection(), ds.FieldByName("Id").AsInteger());
    };
    // The page depends on the stored type, so it is reviewed after each open, including the one a
    // search causes, and after each post, when a new type has been saved.
    dsMestre->AfterOpen = [this](DataSet&) { MostrarPaginaSeccionamento(); };
    dsMestre->AfterPost = [this](DataSet&) { MostrarPaginaSeccionamento(); };
    dsSeccionamento->AfterOpen = [this](DataSet&) {
        grdSeccionamento->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    };
    // The master is opened first, as the detail takes its version id from it.
    dsMestre->Open();
    dsSeccionamento->Open();
}

// With the dataset closed the answer is false, and the field is not touched.
bool TFCadVersao::tipoSeccionamento() const
{
    return dsMestre->Active() && dsMestre->FieldByName("TipoAtualizacao").AsString() == STipoSeccionamento;
}

// Sets the page's visibility, then recomputes which pages are enabled and last the buttons, which
// come after the state of the pages.
void TFCadVersao::MostrarPaginaSeccionamento()
{
    pagSeccionamento->setPageVisible(tipoSeccionamento());
    HabilitarPaginas();
    AtualizarBotoes();
}

void TFCadVersao::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    pagSeccionamento->setPageEnabled(pagSeccionamento->isPageEnabled() && tipoSeccionamento());
}

// Giving up the search leaves the version on screen as it was.
void TFCadVersao::navMestreLocalizarClick()
{
    TVersao versao;
    if (GetBusca().Versao(versao))
        Filtrar(dsMestre, QStringLiteral("Versao.Id = ") + QString::number(versao.Id));
}

// Common path of the state and CEEM buttons: settles edits, adds in one batch the sections the
// filter selects, and reloads the list. Sections already listed are not added twice, so repeating
// a state does no harm.
void TFCadVersao::adicionar(const TFiltroSeccionamentos& Filtro)
{
    // The version has to be a stored row by now, because the batch finds and locks it by its id
    // and throws when there is none.
    dsMestre->CheckBrowseMode();
    dsSeccionamento->CheckBrowseMode();
    {
        // The inner block ends the dialog's life before the list is reloaded, and also when the
        // batch throws.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema grava os dados..."));
        AdicionarSeccionamentosVersao(*dsMestre->Connection(), dsMestre->FieldByName("Id").AsInteger(), Filtro);
    }
    // The batch inserts past the dataset, which would go on showing the old rows without a reopen.
    dsSeccionamento->ReOpen();
    dsSeccionamento->First();
}

void TFCadVersao::navUFClick()
{
    TUF uf;
    if (GetBusca().UF(uf))
        adicionar(TFiltroSeccionamentos::DaUF(uf.Sigla));
}

// The selection comes back as a list of polo ids, and the filter takes all of them at once. An
// empty list adds nothing.
void TFCadVersao::navCEEMClick()
{
    TCEEM ceem;
    const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
    if (!polos.isEmpty())
        adicionar(TFiltroSeccionamentos::DosPolos(polos));
}

// Removes the sections of the current version only, whatever row the grid is on, and not before
// the user confirms.
void TFCadVersao::navLimparClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // A row still being edited is settled first, so that no pending edit is left over for a list
    // that is about to be emptied.
    dsSeccionamento->CheckBrowseMode();
    LimparSeccionamentosVersao(*dsMestre->Connection(), dsMestre->FieldByName("Id").AsInteger());
    dsSeccionamento->ReOpen();
}

// Outside an edit, the button appends a new row with the section picked and does not replace the
// current one. While a row is being typed or edited, the section goes into that row.
void TFCadVersao::grdSeccionamentoEditButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    if (!dsSeccionamento->IsEditing())
        dsSeccionamento->Append();
    // Only the id is stored; code and name are set with it so that the grid shows the section
    // before the list is read again.
    dsSeccionamento->ForceValue(QStringLiteral("Seccionamento_Id"), s.Id);
    dsSeccionamento->ForceValue(QStringLiteral("Seccionamento_Codigo"), s.Codigo);
    dsSeccionamento->ForceValue(QStringLiteral("Seccionamento_Nome"), s.Nome);
}

TFCadVersao* ExibirCadVersao()
{
    return ShowForm<TFCadVersao>(nullptr);
}
