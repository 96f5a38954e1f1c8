/*
 * Keeps the negative listings of clients: a listing is entered, confirmed under a password and
 * later cancelled, also under a password. The constructor lays out two pages and the menu;
 * Preparar then describes the two datasets, dsCancel being the detail of dsMestre, and hangs the
 * rule checks on their events. Confirming sets the listing's own Confirmada field, while
 * cancelling adds a row to NegativacaoCancel and leaves the listing as it is. The checks run
 * early, to answer the user, and again at the write, where they decide. ListagemSalva and
 * Confirmada read only the copy on screen and serve to enable or skip commands.
 */
#include "uNegativacao.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "NegativacaoRegra.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uPessoaAntifraude.h"
#include "uRSClientZeos.h"

#include <QAction>
#include <QMenu>

namespace negativacao {

// For the fields written both on insert and on change. Fields meant to keep their first value,
// such as DataOperacao, carry ffInsert without ffModify instead.
const TKyMetaFieldFlags kEditado = ffInsert | ffModify | ffHistory;
const int kRelatorioClientesNegativados = 154;

const QString SMsgConfirmar = QStringLiteral("Deseja realmente confirmar esta negativação?");
const QString SMsgSenhaConfirmar = QStringLiteral("Confirmando sua senha, esta Negativação será confirmada.");
const QString SMsgConfirmada = QStringLiteral("Negativação confirmada com sucesso.");
const QString SMsgProblemas = QStringLiteral("Confirmação cancelada. Problemas na negativação.");
const QString SMsgCancelar = QStringLiteral("Deseja realmente cancelar esta negativação?");
const QString SMsgSenhaCancelar = QStringLiteral("Confirmando sua senha, esta Negativação será cancelada.");

// No is the default button, so Enter pressed by habit declines, and any result other than mrYes
// counts as a refusal.
bool Perguntar(const QString& pergunta)
{
    return MessageDlgDef(pergunta, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

} // namespace negativacao

// Builds the widgets, the detail dataset and the menu, but describes no fields: that waits for
// Preparar, which FormCreate calls. The .Field names given here are plain text matched with the
// FieldName entries there, so a field renamed in one place must be renamed in the other by hand.
TFNegativacao::TFNegativacao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FNegativacao"));
    setWindowTitle(QStringLiteral("Negativação"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Negativação",
        .Subtitle = "Cadastro e manutenção de negativações de clientes.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataOperacao", .Field = "DataOperacao", .Caption = "Data operação",
             .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtHoraOperacao", .Field = "HoraOperacao", .Caption = "Hora operação",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtPessoa_Id", .Field = "Pessoa_Id", .Caption = "Cliente", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtPessoa_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtPessoa_Nome", .Field = "Pessoa_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCPF_CNPJ", .Field = "CPF_CNPJ", .Caption = "CPF/CNPJ", .Width = 20,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtUsuario_Login", .Field = "Usuario_Login", .Caption = "Usuário", .Width = 20,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtMotivo", .Field = "Motivo", .Caption = "Motivo"},
            {.Kind = ckMemo, .Name = "mmoObs", .Field = "Obs", .Caption = "Observação", .Lines = 5},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Created ahead of the page because its controls bind to dtsCancel through .Source.
    dsCancel = new TKyZDataSet(this);
    dsCancel->setObjectName(QStringLiteral("dsCancel"));
    dtsCancel = new TKyDataSource(dsCancel, this);
    dtsCancel->setObjectName(QStringLiteral("dtsCancel"));
    // Ties the cancellation to the listing on screen: with listing 42 current, dsCancel holds the
    // rows whose Negativacao_Id is 42.
    dsCancel->setMasterSource(dtsMestre);
    dsCancel->setMasterFields(QStringLiteral("Id"));
    dsCancel->setDetailFields(QStringLiteral("Negativacao_Id"));
    // clang-format off
    pagCancel = MontarPagina(this, {.Name = "pagCancel", .Title = "Cancelamento",
        .Subtitle = "Dados do cancelamento da negativação.", .Source = dtsCancel,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navCancel", .Buttons = {nbsPost, nbsCancel, nbsRefresh}},
            {.Kind = ckEdit, .Name = "edtCancelId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCancelDataOperacao", .Field = "DataOperacao", .Caption = "Data operação",
             .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCancelHoraOperacao", .Field = "HoraOperacao", .Caption = "Hora operação",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCancelUsuario_Login", .Field = "Usuario_Login", .Caption = "Usuário",
             .Width = 20, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckMemo, .Name = "mmoCancelObs", .Field = "Obs", .Caption = "Observação", .Lines = 5},
        }});
    // clang-format on

    // Before the help item, which stays the menu's last.
    auto ligar = [this](QAction* item, void (TFNegativacao::*comando)()) {
        // The member pointer is captured by value because the slot runs long after ligar's
        // parameters are gone.
        KyConnect(item, &QAction::triggered, this, [this, comando] { (this->*comando)(); });
    };
    mniRelatorios = new QMenu(QStringLiteral("Relatórios"), popMestre);
    mniRelatorios->setObjectName(QStringLiteral("mniRelatorios"));
    popMestre->insertMenu(mniSepAjuda, mniRelatorios);
    mniClientesNegativados = mniRelatorios->addAction(QStringLiteral("Clientes negativados"));
    mniClientesNegativados->setObjectName(QStringLiteral("mniClientesNegativados"));
    ligar(mniClientesNegativados, &TFNegativacao::mniClientesNegativadosClick);
    mniConfirmar = new QAction(QStringLiteral("Confirmar"), popMestre);
    mniConfirmar->setObjectName(QStringLiteral("mniConfirmar"));
    mniConfirmar->setShortcut(QKeySequence(Qt::Key_F9));
    // Acts through the registry's key handling on the main page; the menu shows the key.
    mniConfirmar->setShortcutContext(Qt::WidgetShortcut);
    popMestre->insertAction(mniSepAjuda, mniConfirmar);
    ligar(mniConfirmar, &TFNegativacao::mniConfirmarClick);
    // Each insertion goes in just before mniSepAjuda and so after the previous one: the reports
    // submenu, "Confirmar", this separator, then mniSepAjuda itself.
    popMestre->insertSeparator(mniSepAjuda);
}

void TFNegativacao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // Preparar opens dsMestre but not dsCancel, so this link carries paOpen and paClose besides
    // paPost.
    FPageLinks->Add(pagCancel, {dsCancel}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes the fields and attaches the checks before dsMestre is opened on the last line, so no
// row is loaded or edited without them. The starting filter, Id IS NULL, matches nothing because
// Id is the key; the screen stays empty until a search or a new listing.
void TFNegativacao::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Its address is bound into the OnGetText handlers of both datasets, so the object must
    // outlive them.
    TEvento& evento = GetEvento();
    // The typed text is handed over together with the whole dataset instead of the one field,
    // which is why the Field argument goes unused.
    const auto cliente = [this](Field&, const QString& texto) { ClienteListaSetText(*dsMestre, texto); };
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Negativacao",
         .Joins = "JOIN Pessoa ON Pessoa.Id = Negativacao.Pessoa_Id"
                  " LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"
                  " LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id"
                  " LEFT JOIN Usuarios ON Usuarios.IdUser = Negativacao.Usuario_Id",
         .Filter = "Negativacao.Id IS NULL", .Order = "Negativacao.Motivo"},
        {
            {.FieldName = "Id", .Origin = "Negativacao.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "DataOperacao", .Origin = "Negativacao.DataOperacao", .DataType = ftDate,
             .DisplayLabel = "Data operação", .DefaultValue = "{KySession.SQLDate}",
             .Flags = ffInsert | ffRequired | ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
            {.FieldName = "HoraOperacao", .Origin = "Negativacao.HoraOperacao", .DataType = ftTime,
             .DisplayLabel = "Hora operação", .DefaultValue = "{KySession.SQLTime}",
             .Flags = ffInsert | ffRequired | ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento)},
            {.FieldName = "Pessoa_Id", .Origin = "Negativacao.Pessoa_Id", .DataType = ftInteger,
             .DisplayLabel = "Cliente", .Flags = negativacao::kEditado | ffRequired, .OnSetText = cliente},
            {.FieldName = "Pessoa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .Flags = ffReadOnly},
            {.FieldName = "CPF_CNPJ", .Origin = "IF(Pessoa.Tipo = 'Fisica', PessoaFisica.CPF, PessoaJuridica.CNPJ)",
             .DataType = ftString, .DisplayLabel = "CPF/CNPJ", .Flags = ffReadOnly},
            {.FieldName = "Usuario_Id", .Origin = "Negativacao.Usuario_Id", .DataType = ftInteger,
             .DisplayLabel = "Usuário", .DefaultValue = "{KySession.Usuario_Id}",
             .Flags = negativacao::kEditado | ffRequired | ffReadOnly | ffHide},
            {.FieldName = "Usuario_Login", .Origin = "Usuarios.Login", .DataType = ftString, .DisplayLabel = "Usuário",
             .DefaultValue = "{KySession.Usuario_Login}", .Flags = ffReadOnly},
            {.FieldName = "Motivo", .Origin = "Negativacao.Motivo", .DataType = ftString, .DisplayLabel = "Motivo",
             .Flags = negativacao::kEditado | ffRequired},
            {.FieldName = "Obs", .Origin = "Negativacao.Obs", .DataType = ftMemo, .DisplayLabel = "Observação",
             .Flags = negativacao::kEditado | ffRequired},
            {.FieldName = "Confirmada", .Origin = "Negativacao.Confirmada", .DataType = ftInteger,
             .DisplayLabel = "Confirmada", .DefaultValue = 0,
             .Flags = negativacao::kEditado | ffRequired | ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento)},
        });
    // clang-format on
    // The copy on screen may be older than the row: the stored listing decides, read again.
    dsMestre->BeforeEdit = [this](DataSet&) {
        // A listing still being inserted has no stored row to ask about. The Edit made by
        // mniConfirmarClick passes through here as well, so a listing found closed stops the
        // confirmation too.
        if (ListagemSalva())
            VerificarNegativacaoAberta(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                       TOperacaoNegativacao::Alterar);
    };
    // In the write's transaction, under the listing's lock, so a confirmation made meanwhile at
    // another workstation still freezes the row.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // A new listing has no earlier state to protect; changing and deleting one both do.
        if (kind == ukInsert)
            return;
        // A change asks about the Id the row had before the edit. A delete has no edited values,
        // so the field's current value is already the stored one.
        const Variant id = kind == ukModify ? dsMestre->OldValue(QStringLiteral("Id"))
                                            : dsMestre->FieldByName(QStringLiteral("Id")).Value();
        VerificarNegativacaoAberta(*dsMestre->Connection(), id.toInt(),
                                   kind == ukModify ? TOperacaoNegativacao::Alterar : TOperacaoNegativacao::Excluir);
    };
    // Moving to another row need not change the dataset's state, so dtsMestreStateChange alone
    // could leave the menu item as the previous row had it.
    dsMestre->AfterScroll = [this](DataSet&) { HabilitarConfirmar(); };

    // The master's connection, so a check and the write it guards run in the same session and see
    // the same transaction.
    dsCancel->setConnection(dsMestre->Connection());
    // The stored columns described below carry ffInsert without ffModify, in keeping with the
    // BeforeEdit that refuses every edit: a cancellation is written once.
    dsCancel->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsCancel->Metadata().Describe(
        {.TableName = "NegativacaoCancel",
         .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = NegativacaoCancel.Usuario_Id"},
        {
            {.FieldName = "Id", .Origin = "NegativacaoCancel.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Negativacao_Id", .Origin = "NegativacaoCancel.Negativacao_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffHide},
            {.FieldName = "Usuario_Id", .Origin = "NegativacaoCancel.Usuario_Id", .DataType = ftInteger,
             .DisplayLabel = "Usuário", .DefaultValue = "{KySession.Usuario_Id}",
             .Flags = ffInsert | ffHistory | ffRequired | ffReadOnly | ffHide},
            {.FieldName = "Usuario_Login", .Origin = "Usuarios.Login", .DataType = ftString, .DisplayLabel = "Usuário",
             .DefaultValue = "{KySession.Usuario_Login}", .Flags = ffReadOnly},
            {.FieldName = "DataOperacao", .Origin = "NegativacaoCancel.DataOperacao", .DataType = ftDate,
             .DisplayLabel = "Data operação", .DefaultValue = "{KySession.SQLDate}",
             .Flags = ffInsert | ffHistory | ffRequired | ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
            {.FieldName = "HoraOperacao", .Origin = "NegativacaoCancel.HoraOperacao", .DataType = ftTime,
             .DisplayLabel = "Hora operação", .DefaultValue = "{KySession.SQLTime}",
             .Flags = ffInsert | ffHistory | ffRequired | ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento)},
            {.FieldName = "Obs", .Origin = "NegativacaoCancel.Obs", .DataType = ftMemo, .DisplayLabel = "Observação",
             .Flags = ffInsert | ffHistory},
        });
    // clang-format on
    // A saved cancellation is kept as it was written.
    dsCancel->BeforeEdit = [](DataSet&) { throw EAbort(); };
    // The page was entered after a lookup that found no cancellation, but one may have been saved
    // elsewhere while the user typed the observation. The question is therefore put again at the
    // write. Append starts an insert, not an edit, so it is not stopped by BeforeEdit.
    dsCancel->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukInsert)
            VerificarCancelamentoNovo(*dsCancel->Connection(),
                                      dsCancel->FieldByName(QStringLiteral("Negativacao_Id")).AsInteger());
    };
    dsMestre->Open();
}

// True when the current record exists as a stored row. Active is tested first, so a closed dataset
// is not asked for its rows or state. A row under edit still counts as saved, which is why callers
// that need a record at rest test dsBrowse as well.
bool TFNegativacao::ListagemSalva() const
{
    return dsMestre->Active() && !dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert;
}

// Reads the copy on screen, which another workstation may have made outdated, so it must not
// decide a write; the checks in BeforeEdit and BeforeUpdate do that. Without a saved listing the
// answer is false and the field is not read.
bool TFNegativacao::Confirmada() const
{
    return ListagemSalva() && dsMestre->FieldByName(QStringLiteral("Confirmada")).AsInteger() == 1;
}

// Applies the same conditions that mniConfirmarClick tests on entry, so the two must be changed
// together. It has to run after anything that alters the row, its state or Confirmada.
void TFNegativacao::HabilitarConfirmar()
{
    mniConfirmar->setEnabled(ListagemSalva() && dsMestre->State() == TDataSetState::dsBrowse && !Confirmada());
}

// Starting an edit disables "Confirmar" and posting or cancelling it enables the item again, since
// only a record in dsBrowse can be confirmed.
void TFNegativacao::dtsMestreStateChange()
{
    TFBaseAssDBMap::dtsMestreStateChange();
    HabilitarConfirmar();
}

// Both dialogs come before the transaction is opened, so no lock is held while the program waits
// for the user. The price is that the first check may be outdated by then, hence the second one
// inside the transaction.
void TFNegativacao::mniConfirmarClick()
{
    // The method is public and F9 arrives through the registry's key handling, so it does not
    // count on the menu item being disabled.
    if (!ListagemSalva() || dsMestre->State() != TDataSetState::dsBrowse || Confirmada())
        return;
    SqlConnection& conexao = *dsMestre->Connection();
    const int pessoa = dsMestre->FieldByName(QStringLiteral("Pessoa_Id")).AsInteger();
    // Asked first so that a client who is already negative is refused before the user has answered
    // a question or typed a password.
    VerificarNegativacaoExistente(conexao, pessoa);
    if (!negativacao::Perguntar(negativacao::SMsgConfirmar))
        return;
    if (!ExecutarConfSenhaDlg(negativacao::SMsgSenhaConfirmar))
        return;
    {
        // The check again, now under the client's lock and in the confirmation's transaction: a
        // listing confirmed meanwhile at another workstation refuses with its own message.
        SqlTransaction transacao(conexao);
        // Stands outside the try on purpose: its exception reaches the user with its own text
        // instead of being replaced by SMsgProblemas. Leaving the block this way destroys
        // transacao without a commit.
        VerificarNegativacaoExistente(conexao, pessoa);
        try {
            dsMestre->Edit();
            // Confirmada is declared ffReadOnly, closed to the user's typing, so the value is
            // forced in.
            dsMestre->ForceValue(QStringLiteral("Confirmada"), Variant(1));
            // Post passes through BeforeUpdate with ukModify, so the stored listing is checked
            // once more in this transaction before the 1 is written.
            dsMestre->Post();
            transacao.commit();
        } catch (const EAbort&) {
            // EAbort is the silent stop. Caught ahead of the general handler, it goes on unchanged
            // and is not turned into an error message.
            throw;
        } catch (const Exception&) {
            // Tells the failures apart. When Post fails the record is still in edit, and Cancel
            // drops the forced 1. When the commit fails the record has already left edit while the
            // database keeps the old value, so it must be read again.
            if (dsMestre->IsEditing()) {
                dsMestre->Cancel();
            } else {
                // Posted but not committed: the screen shows the stored row again, when it can.
                try {
                    // A failure to read the row is swallowed here, so the user still gets
                    // SMsgProblemas and not a second, less useful error.
                    dsMestre->RefreshRecord();
                } catch (const Exception&) {
                }
            }
            RaiseError(negativacao::SMsgProblemas);
        }
    }
    InfoMsg(negativacao::SMsgConfirmada);
    // Read after the transaction's block has closed, so the screen shows the committed row;
    // HabilitarConfirmar then finds Confirmada at 1 and disables the item.
    dsMestre->Refresh();
    HabilitarConfirmar();
}

void TFNegativacao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Worked out before the base handler runs, while the old page is still active, and used again
    // after it. The database lookup stands last, so it is made only when "Cancelamento" is being
    // entered on a confirmed listing; 0 means that no cancellation exists yet.
    const bool cancelar =
        ToPage == pagCancel && Assistente->activePage() != pagCancel && Confirmada()
        && NegativacaoCancelamento(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger())
               == 0;
    if (cancelar
        && !(negativacao::Perguntar(negativacao::SMsgCancelar)
             && ExecutarConfSenhaDlg(negativacao::SMsgSenhaCancelar))) {
        // Clearing ToPage refuses the page change, and the return keeps the base handler out of a
        // move that will not happen.
        ToPage = nullptr;
        return;
    }
    // The base handler must come before Append: it may still clear ToPage, in which case no row is
    // started, and dsCancel, which Preparar leaves closed, has to be open by then.
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (cancelar && ToPage)
        dsCancel->Append();
}

void TFNegativacao::mniClientesNegativadosClick()
{
    TRSClientZeos rs;
    rs.setConnection(dsMestre->Connection());
    rs.setRelatorio(negativacao::kRelatorioClientesNegativados);
    rs.Execute();
}

// A pick replaces the filter, so choosing listing 42 leaves "Negativacao.Id = 42"; a search closed
// without a pick keeps the screen as it was. Only a number enters the SQL text, so nothing needs
// quoting.
void TFNegativacao::navMestreLocalizarClick()
{
    TNegativacao dados;
    if (GetBusca().Negativacao(dados))
        Filtrar(dsMestre, QStringLiteral("Negativacao.Id = ") + QString::number(dados.Id));
}

void TFNegativacao::edtPessoa_IdButtonClick()
{
    BuscarClienteLista(*dsMestre);
}

void BuscarClienteLista(TKyZDataSet& DS)
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false))
        return;
    // A record already being inserted or edited takes the pick as it stands; only one at rest is
    // put into edit, which runs the dataset's BeforeEdit checks.
    if (DS.State() == TDataSetState::dsBrowse)
        DS.Edit();
    // An edit that only took another user's anti-fraud entry over leaves it saved and out of edit:
    // the pick is the second edit, under the new user.
    if (DS.State() == TDataSetState::dsBrowse)
        DS.Edit();
    // Forced because the name and the document are read-only fields, joined from other tables in
    // the negative listing. Filling them here shows the picked person at once, without waiting for
    // the row to be saved and read again.
    DS.ForceValue(QStringLiteral("Pessoa_Id"), Variant(p.Id));
    DS.ForceValue(QStringLiteral("Pessoa_Nome"), Variant(p.Nome));
    // A CPF made only of spaces counts as missing, so the CNPJ is taken.
    DS.ForceValue(QStringLiteral("CPF_CNPJ"), Variant(p.CPF.trimmed().isEmpty() ? p.CNPJ : p.CPF));
}

TFNegativacao* ExibirNegativacao()
{
    return ShowForm<TFNegativacao>(nullptr);
}

// The openers are found by text, so renaming one of these functions does not rename its key: the
// string has to be kept in step by hand.
void RegistrarNegativacaoAntifraude()
{
    RegistrarAbridor(QStringLiteral("ExibirNegativacao"), [] { ExibirNegativacao(); });
    RegistrarAbridor(QStringLiteral("ExibirPessoaAntifraude"), [] { ExibirPessoaAntifraude(); });
}
