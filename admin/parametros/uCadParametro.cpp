/*
 * Builds the administrators' wizard over the parameter table: a list with a classification filter,
 * a page to edit one parameter, and a page for its sections. The constructor lays out the
 * controls, FormCreate links the section page and calls Preparar, and Preparar describes the
 * datasets, attaches the handlers and opens the data. A save passes through
 * VerificarCamposParametro, and leaving the first two pages for another one posts a pending edit.
 * The name check and the masking of secret values are free functions, because the users' screen
 * applies them to its own dataset.
 */
#include "uCadParametro.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "ParametroValor.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uPaginaSecoesParametro.h"

namespace {

// Reads the flag from the row the dataset stands on at the time of the call. A dataset without the
// field, a null flag or a number other than 1 counts as not secret.
bool secreto(const DataSet& ds)
{
    const Field* f = ds.FindField(QStringLiteral("Secreto"));
    return f && !f->IsNull() && f->AsInteger() == 1;
}

} // namespace

// Attached as the OnSetText of the name field, so it runs on typed text. Trimming comes first: "
// LIMITE_DIAS " is stored as "LIMITE_DIAS", while "2LIMITE" is refused for its leading digit. An
// empty name passes here and is stored empty; VerificarCamposParametro is what stops it at the
// save.
void VerificarNomeParametro(Field& Sender, const QString& Text)
{
    const QString nome = Text.trimmed();
    if (!nome.isEmpty() && !NomeParametroValido(nome))
        RaiseErrorFmt(QStringLiteral("Valor inválido no campo '%s'"), {Sender.DisplayLabel()});
    // Stored with setAsString, since this function is itself the handler of typed text.
    Sender.setAsString(nome);
}

// The dataset's metadata must already be described, because the Valor field is looked up at once,
// and the call belongs before Open so that no row is shown unmasked. The handlers keep a reference
// to the dataset and ask about secrecy on each call, so they follow the current row.
void ProtegerValorSecreto(TKyZDataSet& Parametros)
{
    TKyMetaField& valor = Parametros.Metadata().FieldByName(QStringLiteral("Valor"));
    // An empty secret stays empty on screen, which tells the user that no value is set. Otherwise
    // the same eight asterisks stand for a value of whatever length. Code that needs the real
    // value must read AsString, not Text.
    valor.OnGetText = [&Parametros](Field& f, QString& Text, bool) {
        Text = f.AsString();
        if (secreto(Parametros) && !Text.isEmpty())
            Text = QString::fromLatin1(MascaraSegredo);
    };
    // An editor filled with the mask may hand it back unchanged. Without this return the eight
    // asterisks would replace the stored secret.
    valor.OnSetText = [&Parametros](Field& f, const QString& Text) {
        if (secreto(Parametros) && Text == QString::fromLatin1(MascaraSegredo))
            return;
        f.setAsString(Text);
    };
    // Only the Valor field of a secret row is replaced by the marker; its other fields, and the
    // rows that are not secret, give their real text to the audit.
    Parametros.AuditText = [&Parametros](const Field& f) {
        if (f.FieldName() == QStringLiteral("Valor") && secreto(Parametros))
            return QString::fromUtf8(MarcaSegredoAuditoria);
        return f.AsString();
    };
}

// Creates controls, pages and empty datasets only. Table and field descriptions wait for Preparar,
// which FormCreate calls.
TFCadParametro::TFCadParametro(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadParametro"));
    setWindowTitle(QStringLiteral("Configurações de parâmetros ( Sistema )"));
    pagMestre->setTitle(QStringLiteral("Principal"));
    pagMestre->setSubtitle(QStringLiteral("Parâmetros de configuração do sistema."));

    // The classification filter above the list.
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = JuntarLinhas({
        LinhasCodigoNome({.Name = "edtFiltroClassificacao", .Caption = "Filtar por classificação", .Width = 16,
                          .OnButtonClick = [this](QObject*) { edtFiltroClassificacaoButtonClick(); },
                          .DataType = dtInteger, .OnValidate = [this](QObject*) { edtFiltroClassificacaoValidate(); },
                          .Into = &edtFiltroClassificacao},
                         "edtFiltroClassificacaoDescricao", &edtFiltroClassificacaoDescricao),
        {{.Kind = ckGrid, .Name = "grdParametros", .Into = &grdParametros}},
    })});
    // clang-format on
    grdParametros->setReadOnly(true);
    // Both fields are integers in the dataset, so the grid has to be told that they stand for yes
    // and no.
    grdParametros->setBooleanFields({QStringLiteral("DisponivelUsuario=1,0"), QStringLiteral("AceitaLista=1,0")});
    // The grid is read-only, so a double click moves on to the next wizard page instead of editing
    // a cell.
    connect(grdParametros, &QAbstractItemView::doubleClicked, this, [this] { Assistente->selectNextPage(); });

    // The type list and its source must exist before the next page is built, because the type
    // combo box receives dtsTipos as its ListSource there. The dataset stays closed until Preparar
    // gives it a connection.
    dsTipos = new TKyZDataSet(this);
    dsTipos->setObjectName(QStringLiteral("dsTipos"));
    dtsTipos = new TKyDataSource(dsTipos, this);
    dtsTipos->setObjectName(QStringLiteral("dtsTipos"));

    // clang-format off
    pagParametros = MontarPagina(this, {.Name = "pagParametros", .Title = "Parâmetros",
        .Subtitle = "Cadastro e manutenção de parâmetros do sistema.",
        .Rows = {
            {.Kind = ckNavigator, .Name = "navParametros", .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel}, .Into = &navParametros},
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckLookupComboBox, .Name = "cbxParametroTipo_ID", .Field = "ParametroTipo_ID", .Caption = "Tipo",
             .Width = 30, .ListSource = dtsTipos, .KeyField = "Id", .ListField = "Descricao", .Into = &cbxParametroTipo_ID},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .Into = &edtNome},
            {.Kind = ckEdit, .Name = "edtValor", .Field = "Valor", .Caption = "Valor", .Into = &edtValor},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Into = &edtDescricao},
            {.Kind = ckComboEdit, .Name = "edtParametroClassificacao_ID", .Field = "ParametroClassificacao_ID",
             .Caption = "Classificação", .Width = 10,
             .OnButtonClick = [this](QObject*) { edtParametroClassificacao_IDButtonClick(); }, .Into = &edtParametroClassificacao_ID},
            {.Kind = ckEdit, .Name = "edtParametroClassificacao_nome", .Field = "ParametroClassificacao_nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckCheckBox, .Name = "chkDisponivelUsuario", .Field = "DisponivelUsuario",
             .Caption = "Disponível para alteração pelo usuário "},
            {.Kind = ckCheckBox, .Name = "chkAceitaLista", .Field = "AceitaLista", .Caption = "Aceita lista de valores"},
        }});
    // clang-format on

    Secoes = new TPaginaSecoesParametro(
        this, "Informe os seccionamentos aos quais se aplica o parâmetro selecionado ou nenhum para aplicar a todos.");

    // "Novo" and "Alterar" take the user to the parameter's page.
    for (TKywwNavButton* b : {navMestreNovo, navMestreAlterar, navParametros->Button(nbsEdit)})
        b->OnClick = [this](QObject*) { Assistente->setActivePage(pagParametros); };
}

// The section page is linked before Preparar runs, so the link is in place when the data is
// opened. Secoes already exists by then, as the constructor creates it.
void TFCadParametro::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(Secoes->pagSeccionamentos, {Secoes->dsSeccionamentos}, {paOpen, paClose, paPost});
    Preparar();
}

// The order matters: the base prepares dsMestre, then come its description and handlers, the
// section and type datasets, the secret handling, and last the opening of the list.
void TFCadParametro::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Shared by the fields an administrator may fill in: writable on insert and on change, and
    // kept in the history. The joined names, the id and Secreto go without it and are read-only.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Parametro",
         .Joins = "LEFT JOIN ParametroClassificacao ON ParametroClassificacao.Id = Parametro.ParametroClassificacao_ID "
                  "LEFT JOIN ParametroTipo ON ParametroTipo.Id = Parametro.ParametroTipo_ID ",
         .Order = "Nome"},
        {
            {.FieldName = "Id", .Origin = "Parametro.Id", .DataType = ftInteger, .Flags = ffKey | ffHide | ffReadOnly},
            {.FieldName = "Nome", .Origin = "Parametro.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .DisplayWidth = 30, .Flags = editado | ffRequired, .OnSetText = VerificarNomeParametro},
            {.FieldName = "Descricao", .Origin = "Parametro.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = editado | ffRequired},
            {.FieldName = "ParametroTipo_nome", .Origin = "ParametroTipo.Descricao", .DataType = ftString,
             .DisplayLabel = "Tipo", .DisplayWidth = 15, .Flags = ffReadOnly},
            {.FieldName = "Valor", .Origin = "Parametro.Valor", .DataType = ftString, .DisplayLabel = "Valor",
             .DisplayWidth = 30, .Flags = editado},
            {.FieldName = "ParametroClassificacao_nome", .Origin = "ParametroClassificacao.Descricao",
             .DataType = ftString, .DisplayLabel = "Classificação", .DisplayWidth = 20, .Flags = ffReadOnly},
            {.FieldName = "DisponivelUsuario", .Origin = "Parametro.DisponivelUsuario", .DataType = ftInteger,
             .DisplayLabel = "Disponivel para usuário", .Flags = editado | ffRequired},
            {.FieldName = "AceitaLista", .Origin = "Parametro.AceitaLista", .DataType = ftInteger,
             .DisplayLabel = "Aceita lista de valores", .Flags = editado | ffRequired},
            {.FieldName = "ParametroClassificacao_ID", .Origin = "Parametro.ParametroClassificacao_ID",
             .DataType = ftInteger, .DisplayLabel = "ID Classificação", .Flags = editado | ffRequired | ffHide,
             .OnSetText = [this](Field&, const QString& text) {
                 // The typed code is handled with the dataset and the names of both fields, id and
                 // description, so that the two can be kept in step.
                 GetEvento().ParametroClassificacaoSetText(*dsMestre, QStringLiteral("ParametroClassificacao_ID"),
                     QStringLiteral("ParametroClassificacao_nome"), text);
             }},
            {.FieldName = "ParametroTipo_ID", .Origin = "Parametro.ParametroTipo_ID", .DataType = ftInteger,
             .DisplayLabel = "Tipo", .Flags = editado | ffRequired | ffHide},
            {.FieldName = "Secreto", .Origin = "Parametro.Secreto", .DataType = ftInteger,
             .Flags = ffReadOnly | ffHide},
        });
    // clang-format on
    dsMestre->BeforeRequired = [this](DataSet&) { VerificarCamposParametro(); };
    // The section list goes with its parameter, in the delete's transaction.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirTudo({Secoes->dsSeccionamentos});
    };
    Secoes->Preparar();

    // This dataset is created by the form itself, so it takes over the connection of dsMestre. It
    // is opened before the list, so the type combo box has its entries when the first parameter
    // shows.
    dsTipos->setConnection(dsMestre->Connection());
    dsTipos->Metadata().Describe(
        {.TableName = "ParametroTipo", .Order = "ID"},
        {
            {.FieldName = "Id", .Origin = "ParametroTipo.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao", .Origin = "ParametroTipo.Descricao", .DataType = ftString, .Flags = ffReadOnly},
        });
    dsTipos->Open();
    // Placed between Describe and Open: the Valor metadata must exist, and the first rows must
    // already come out masked.
    ProtegerValorSecreto(*dsMestre);
    dsMestre->Open();
}

// Null, empty and blank-only contents all count as missing: a value of "   " is refused, while "0"
// passes. It is attached to BeforeRequired, so these messages, written for each field, come first.
void TFCadParametro::VerificarCamposParametro()
{
    struct Checagem {
        const char* campo;
        QWidget* controle;
        const char* mensagem;
    };
    // The array order decides which message appears when several fields are missing: with both
    // name and type empty, the user is told about the name. The texts hold accented letters and
    // are read as UTF-8; the field names are plain ASCII.
    const Checagem checagens[] = {
        {"Nome", edtNome, "Por favor, antes de Salvar preencha o Nome do Parâmetro"},
        {"Valor", edtValor, "Por favor, antes de Salvar preencha o Valor"},
        {"Descricao", edtDescricao, "Por favor, antes de Salvar preencha a Descrição"},
        {"ParametroClassificacao_ID", edtParametroClassificacao_ID,
         "Por favor, antes de Salvar o Cadastro Realize a Classificação do Parâmetro"},
        {"ParametroTipo_ID", cbxParametroTipo_ID, "Por favor, antes de Salvar o Cadastro escolha o Tipo do Parâmetro"},
    };
    for (const Checagem& c : checagens) {
        // AsString gives the stored content, so a secret is judged by its real value and not by
        // its mask.
        const Field& f = dsMestre->FieldByName(QString::fromLatin1(c.campo));
        if (!f.IsNull() && !f.AsString().trimmed().isEmpty())
            continue;
        InfoMsg(QString::fromUtf8(c.mensagem));
        // An edit can be carried back to the list page, so the save may start where these controls
        // are not shown. Moving to pagParametros does not post in AssistenteActivePageChanging, so
        // showing the page does not start a second save.
        if (Assistente->activePage() != pagParametros)
            Assistente->setActivePage(pagParametros);
        if (c.controle->isVisible())
            c.controle->setFocus();
        throw EAbort();
    }
}

void TFCadParametro::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The list and the parameter's page show one record: the edit goes on between them, and is
    // saved (with its checks) before the section list, which needs the parameter stored.
    WizardPage* atual = Assistente->activePage();
    // Going from the list to the parameter's page posts nothing; going from either of them to the
    // sections does. Post comes before the base handler, so a save that raises leaves this method
    // before the base goes on with the page change.
    if ((atual == pagMestre || atual == pagParametros) && ToPage != pagMestre && ToPage != pagParametros
        && dsMestre->IsEditing())
        dsMestre->Post();
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
}

// If the search ends without a choice, the record is left untouched and is not put into edit.
void TFCadParametro::edtParametroClassificacao_IDButtonClick()
{
    TParametroClassificacao c;
    if (!GetBusca().ParametroClassificacao(c))
        return;
    // A record already being inserted or edited takes the values as it is; only one in browse has
    // to be put into edit first.
    if (dsMestre->State() == TDataSetState::dsBrowse)
        dsMestre->Edit();
    // The description comes from a joined table and is read-only, so it is set together with the
    // id; otherwise the page would show the new id beside the old name.
    dsMestre->ForceValue(QStringLiteral("ParametroClassificacao_ID"), Variant(c.Id));
    dsMestre->ForceValue(QStringLiteral("ParametroClassificacao_nome"), Variant(c.Descricao));
}

// The search returns id and description together, so both boxes are filled without the query that
// a typed code needs.
void TFCadParametro::edtFiltroClassificacaoButtonClick()
{
    TParametroClassificacao c;
    if (!GetBusca().ParametroClassificacao(c))
        return;
    edtFiltroClassificacao->setText(QString::number(c.Id));
    edtFiltroClassificacaoDescricao->setText(c.Descricao);
    filtrarClassificacao(c.Id);
}

// An empty box and a typed 0 mean the same: both boxes are cleared and the whole list comes back.
// Another number gets its description looked up and becomes the filter.
void TFCadParametro::edtFiltroClassificacaoValidate()
{
    const int id = edtFiltroClassificacao->Text().trimmed().isEmpty() ? 0 : edtFiltroClassificacao->AsInteger();
    if (id == 0) {
        edtFiltroClassificacao->setText(QString());
        edtFiltroClassificacaoDescricao->setText(QString());
        // The condition TRUE holds for every row, so it lifts the classification filter.
        Filtrar(dsMestre, QStringLiteral("TRUE"));
        return;
    }
    // A typed code brings no description with it, so it is read here, with the id bound as a
    // parameter. The list is then filtered by the id whatever description came back.
    edtFiltroClassificacaoDescricao->setText(
        KyScalar(*dsMestre->Connection(),
                 QStringLiteral("SELECT Descricao FROM ParametroClassificacao WHERE ParametroClassificacao.Id = :Id"),
                 {{"Id", id}})
            .toString());
    filtrarClassificacao(id);
}

// Shared by the button and the typed code. An Id of 7 gives "Parametro.ParametroClassificacao_ID =
// 7"; the column carries its table name because the list's query joins other tables.
void TFCadParametro::filtrarClassificacao(int Id)
{
    Filtrar(dsMestre, QStringLiteral("Parametro.ParametroClassificacao_ID = ") + QString::number(Id));
}

TFCadParametro* ExibirCadParametro()
{
    return ShowForm<TFCadParametro>(nullptr);
}
