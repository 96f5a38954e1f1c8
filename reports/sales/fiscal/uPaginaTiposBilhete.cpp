/*
 * Builds a wizard page holding an editable list of ticket types and keeps its rows consistent with
 * the TipoBilhete table. A row is filled either by the search, through LocalizarTipoBilhete, or by
 * a typed code, through CodigoSetText; both write Id, Codigo and Descricao together. The form
 * reads the result with Ids, which first completes a pending edit.
 */
#include "uPaginaTiposBilhete.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

TPaginaTiposBilhete::TPaginaTiposBilhete(TFBaseAss* Form, const char* Subtitulo) : QObject(Form)
{
    // FontePagina also fills cdsTipoBilhete, so it runs before MontarPagina, which takes the
    // source, and before the dataset's fields are created.
    dtsTipoBilhete = FontePagina(Form, "TipoBilhete", cdsTipoBilhete);
    // clang-format off
    pagTipoBilhete = MontarPagina(Form, {.Name = "pagTipoBilhete", .Title = "Tipos de bilhetes",
        .Subtitle = Subtitulo, .Source = dtsTipoBilhete,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navTipoBilhete", .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
             .Into = &navTipoBilhete},
            {.Kind = ckGrid, .Name = "grdTipoBilhete", .Into = &grdTipoBilhete},
        }});
    // clang-format on
    navTipoBilheteNovo = BotaoNavegador(navTipoBilhete, {.Name = "navTipoBilheteNovo",
                                                         .Caption = "Nova",
                                                         .Icon = QStyle::SP_FileIcon,
                                                         .Hint = "Inserir um novo registro",
                                                         .First = true,
                                                         .OnClick = [this] { LocalizarTipoBilhete(true); }});
    navTipoBilheteLimpar = BotaoNavegador(navTipoBilhete, {.Name = "navTipoBilheteLimpar",
                                                           .Caption = "Limpar",
                                                           .Icon = QStyle::SP_TrashIcon,
                                                           .Hint = "Excluir todos registros",
                                                           .OnClick = [this] { Limpar(); }});
    // Id is hidden and Descricao read-only: the user edits the code alone, and the other two
    // follow from it.
    cdsTipoBilhete->Criar({{.Nome = "Id", .Tipo = ftInteger, .Opcoes = coOculto},
                           {.Nome = "Codigo", .Tipo = ftString, .Tamanho = 4, .Rotulo = "Código", .Largura = 10},
                           {.Nome = "Descricao",
                            .Tipo = ftString,
                            .Tamanho = 30,
                            .Rotulo = "Descrição",
                            .Largura = 88,
                            .Opcoes = coSomenteLeitura}});
    cdsTipoBilhete->FieldByName(QStringLiteral("Codigo")).setRequired(true);
    // Typed text goes through CodigoSetText, so a code enters the row only after it was found in
    // the table.
    cdsTipoBilhete->FieldByName(QStringLiteral("Codigo")).OnSetText = [this](Field& f, const QString& texto) {
        CodigoSetText(f, texto);
    };
    grdTipoBilhete->OnEditButtonClick = [this](TDBGrid& g) {
        if (g.SelectedField()
            && g.SelectedField()->FieldName().compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) == 0)
            LocalizarTipoBilhete(false);
    };
    // The ellipsis button is set again after each layout change, and once below for the initial
    // layout.
    grdTipoBilhete->OnLayoutChanged = [](TKyDBGrid& g) { g.SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis); };
    grdTipoBilhete->SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis);
}

QList<int> TPaginaTiposBilhete::Ids()
{
    cdsTipoBilhete->CheckBrowseMode();
    return IdsAgencias(*cdsTipoBilhete);
}

// The search comes first, so giving it up leaves the list and any pending edit as they were.
void TPaginaTiposBilhete::LocalizarTipoBilhete(bool Novo)
{
    TTipoBilhete t;
    if (!GetBusca().TipoBilhete(t))
        return;
    if (Novo) {
        // The row being edited is completed before a new one is appended.
        cdsTipoBilhete->CheckBrowseMode();
        cdsTipoBilhete->Append();
    } else if (cdsTipoBilhete->IsEmpty()) {
        // An empty list has no current row to replace, so the found type goes into a new one.
        cdsTipoBilhete->Append();
    } else {
        cdsTipoBilhete->Edit();
    }
    // ForceValue is used because Descricao is read-only. The row is left in edit state, to be
    // saved by the navigator or by Ids.
    cdsTipoBilhete->ForceValue(QStringLiteral("Id"), t.Id);
    cdsTipoBilhete->ForceValue(QStringLiteral("Codigo"), t.Codigo);
    cdsTipoBilhete->ForceValue(QStringLiteral("Descricao"), t.Descricao);
}

void TPaginaTiposBilhete::Limpar()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // A pending edit is dropped before the rows are removed.
    cdsTipoBilhete->Cancel();
    cdsTipoBilhete->EmptyDataSet();
}

// Looks the code up and fills the whole row from the record found. Blank text clears all three
// fields, so no id stays behind without its code.
void TPaginaTiposBilhete::CodigoSetText(Field& Campo, const QString& Texto)
{
    DataSet& d = *Campo.dataSet();
    const QString codigo = Texto.trimmed();
    if (codigo.isEmpty()) {
        for (const char* c : {"Id", "Codigo", "Descricao"})
            d.FieldByName(QLatin1String(c)).Clear();
        return;
    }
    // "5" becomes "05"; "12" and "123" stay as typed, since padding does not cut longer text.
    const QString zerado = codigo.rightJustified(2, QLatin1Char('0'));
    auto q =
        KyOpenQuery(DM->ConnectionLeitura,
                    QStringLiteral("SELECT Id, Codigo, Descricao FROM TipoBilhete WHERE TipoBilhete.Codigo = :Codigo"),
                    {{"Codigo", zerado}});
    // An unknown code raises before any field is written, so the row keeps its previous type.
    if (q->IsEmpty())
        RaiseErrorFmt(QStringLiteral("Tipo de bilhete não cadastrado ou indisponivel: %s"), {Variant(zerado)});
    cdsTipoBilhete->ForceValue(QStringLiteral("Id"), q->FieldByName("Id").Value());
    Campo.setAsString(q->FieldByName("Codigo").AsString());
    cdsTipoBilhete->ForceValue(QStringLiteral("Descricao"), q->FieldByName("Descricao").Value());
}
