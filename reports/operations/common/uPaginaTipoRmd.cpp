/*
 * Puts an editable list of RMD types on a wizard page. Both the new-row button and the ellipsis of
 * the code cell end in Localizar(), which writes the type found into the row being edited. Rows
 * are saved by the navigator, by starting another row or by leaving the page forward. Condicao()
 * turns the list into a bound filter for the form's query.
 */
#include "uPaginaTipoRmd.h"

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KywwDBNavigator.h"
#include "ListasSelecao.h"
#include "Wizard.h"
#include "uBaseAss.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QStyle>

TPaginaTipoRmd::TPaginaTipoRmd(TFBaseAss* Form) : QObject(Form)
{
    setObjectName(QStringLiteral("PaginaTipoRmd"));
    dtsTipoRmd = FontePagina(Form, "TipoRmd", cdsTipoRmd);
    PrepararListaTipoRmd(*cdsTipoRmd);
    // clang-format off
    pagTipoRmd = MontarPagina(Form, {.Name = "pagTipoRmd", .Title = "Tipo de RMD",
        .Subtitle = "Informe os tipos de RMD e clique em Avançar.", .Source = dtsTipoRmd,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navTipoRmd", .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
             .Into = &navTipoRmd},
            {.Kind = ckGrid, .Name = "grdTipoRmd", .Hint = "Pressione SHIFT+F3 para localizar", .Into = &grdTipoRmd},
        }});
    // clang-format on
    const std::pair<TKywwNavButtonStyle, const char*> dicas[] = {
        {nbsDelete, "Excluir registro corrente"},
        {nbsEdit, "Editar registro corrente"},
        {nbsPost, "Gravar alterações no registro corrente"},
        {nbsCancel, "Cancelar as alterações feitas no registro corrente"}};
    // Button() may give null, in which case that hint is skipped.
    for (const auto& [estilo, dica] : dicas)
        if (TKywwNavButton* b = navTipoRmd->Button(estilo))
            b->setHint(QString::fromUtf8(dica));
    navTipoRmdNovo = BotaoNavegador(navTipoRmd, {.Name = "navTipoRmdNovo",
                                                 .Caption = "Nova",
                                                 .Icon = QStyle::SP_FileIcon,
                                                 .Hint = "Inserir um novo registro",
                                                 .First = true,
                                                 .OnClick = [this] { Novo(); }});
    // The ellipsis opens the search for the code column alone, and only when a field is selected.
    grdTipoRmd->OnEditButtonClick = [this](TDBGrid& g) {
        if (g.SelectedField()
            && g.SelectedField()->FieldName().compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) == 0)
            Localizar();
    };
    // The handler puts the ellipsis back after each layout change; the direct call below it covers
    // the layout that already exists.
    grdTipoRmd->OnLayoutChanged = [](TKyDBGrid& g) { g.SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis); };
    grdTipoRmd->SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis);
    // Tab walks the cells only while a row is being typed; otherwise it leaves the grid.
    grdTipoRmd->SetOption(dgTabs, false);
    FEventos.Ligar(dtsTipoRmd, &DataSource::OnStateChange,
                   [this](DataSource&) { grdTipoRmd->SetOption(dgTabs, cdsTipoRmd->IsEditing()); });
    FEventos.Ligar(pagTipoRmd, &WizardPage::onExitPage, [this](WizardPage* Para) {
        // Going back, or leaving with no target page, does not force the open row to be saved.
        if (Para && Para->pageIndex() > pagTipoRmd->pageIndex())
            cdsTipoRmd->CheckBrowseMode();
    });
}

// Settles any open row first, then appends. Since the list is then in edit state, Localizar()
// fills this new row; if the search is given up, the row stays open for typing a code.
void TPaginaTipoRmd::Novo()
{
    cdsTipoRmd->CheckBrowseMode();
    cdsTipoRmd->Append();
    // The column is found by field name, so its position in the grid does not matter.
    for (int i = 0; i < grdTipoRmd->ColumnCount(); ++i)
        if (grdTipoRmd->Columns()[std::size_t(i)]->FieldName() == QStringLiteral("Codigo"))
            grdTipoRmd->setSelectedIndex(i);
    grdTipoRmd->setFocus();
    Localizar();
}

void TPaginaTipoRmd::Localizar()
{
    TTipoRmd t;
    if (!GetBusca().TipoRmd(t))
        return;
    // Outside an edit, the current row is changed to the type found, and a row is appended only
    // when the list is empty. The row is not posted here.
    if (!cdsTipoRmd->IsEditing()) {
        if (cdsTipoRmd->IsEmpty())
            cdsTipoRmd->Append();
        else
            cdsTipoRmd->Edit();
    }
    cdsTipoRmd->ForceValue(QStringLiteral("Codigo"), t.Codigo);
    // The description is cut to the field's size.
    cdsTipoRmd->ForceValue(QStringLiteral("Descricao"), t.Descricao.left(cdsTipoRmd->FieldByName("Descricao").Size()));
}

QString TPaginaTipoRmd::Condicao(SqlBinds& Binds, const QString& Campo)
{
    return CondicaoTiposRmd(*cdsTipoRmd, Binds, Campo);
}
