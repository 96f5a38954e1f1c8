/*
 * Puts a list of lines on a wizard page and, when the variant asks for it, a second list of
 * schedules that belong to those lines. The two lists are tied by the line's Id: linhaAtual()
 * narrows the schedules to the current line, and a scroll of the lines calls it again. The buttons
 * lead to the Adicionar and Limpar methods, which fill or empty the lists through the search, the
 * dialogs and the shared list helpers. Ids() and Condicao() then turn what is listed into a filter
 * for the form's query.
 */
#include "uPaginaGrupoLinha.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KywwDBNavigator.h"
#include "ListasSelecao.h"
#include "uBusca.h"
#include "uConsHorarioListaDlg.h"
#include "uLayoutPagina.h"

#include <QStyle>

// The order matters: FontePagina hands out the dataset and source that the layout refers to,
// MontarPagina creates the controls and fills the pointers given as Into, and only then can
// buttons be hung on the navigators and the lists prepared.
TPaginaGrupoLinha::TPaginaGrupoLinha(TFBaseAss* Form, TVarianteGrupoLinha Variante) : QObject(Form)
{
    dtsGrupoLinha = FontePagina(Form, "GrupoLinha", cdsGrupoLinha);
    std::vector<TKyLayoutRow> linhas = {
        {.Kind = ckGroup,
         .Name = "grpGrupoLinha",
         .Caption = Variante.Titulo,
         .Rows = {{.Kind = ckNavigator, .Name = "navGrupoLinha", .Buttons = {nbsDelete}, .Into = &navGrupoLinha},
                  {.Kind = ckGrid, .Name = "grdGrupoLinha", .Into = &grdGrupoLinha}}}};
    // This is the one place that sets cdsHorarioPorLinha, so a null pointer later means the
    // variant has no schedules; linhaAtual(), Esvaziar() and Condicao() test it for that.
    if (Variante.Horarios) {
        dtsHorarioPorLinha = FontePagina(Form, "HorarioPorLinha", cdsHorarioPorLinha);
        // These rows name their own source because the page itself is bound to the lines' source.
        linhas.push_back({.Kind = ckGroup,
                          .Name = "grpHorarioPorLinha",
                          .Caption = Variante.TituloHorarios,
                          .Rows = {{.Kind = ckNavigator,
                                    .Name = "navHorarioPorLinha",
                                    .Buttons = {nbsDelete, nbsCancel},
                                    .Source = dtsHorarioPorLinha,
                                    .Into = &navHorarioPorLinha},
                                   {.Kind = ckGrid,
                                    .Name = "grdHorarioPorLinha",
                                    .Source = dtsHorarioPorLinha,
                                    .Into = &grdHorarioPorLinha}}});
    }
    pagGrupoLinha = MontarPagina(Form, {.Name = "pagGrupoLinha",
                                        .Title = Variante.Titulo,
                                        .Subtitle = "Informe os grupos de linhas e horários e clique em Avançar.",
                                        .Source = dtsGrupoLinha,
                                        .Rows = linhas});
    navGrupoLinhaGrupo = BotaoNavegador(navGrupoLinha, {.Name = "navGrupoLinhaGrupo",
                                                        .Caption = "Grupo",
                                                        .Icon = QStyle::SP_DirOpenIcon,
                                                        .OnClick = [this] { AdicionarGrupo(); }});
    navGrupoLinhaLimpar = BotaoNavegador(navGrupoLinha, {.Name = "navGrupoLinhaLimpar",
                                                         .Caption = "Limpar",
                                                         .Icon = QStyle::SP_TrashIcon,
                                                         .OnClick = [this] { Limpar(); }});
    if (Variante.Avulsa) {
        navGrupoLinhaAvulsa = BotaoNavegador(navGrupoLinha, {.Name = "navGrupoLinhaAvulsa",
                                                             .Caption = "Adicionar nova linha",
                                                             .Icon = QStyle::SP_FileIcon,
                                                             .OnClick = [this] { AdicionarAvulsa(); }});
    }
    // Rows come from the search and the buttons, not from typing in the cells.
    grdGrupoLinha->setReadOnly(true);
    PrepararListaLinhas(*cdsGrupoLinha);
    if (cdsHorarioPorLinha) {
        navHorarioAdicionar = BotaoNavegador(navHorarioPorLinha, {.Name = "navHorarioAdicionar",
                                                                  .Caption = "Adicionar horários",
                                                                  .Icon = QStyle::SP_FileDialogNewFolder,
                                                                  .OnClick = [this] { AdicionarHorarios(); }});
        navHorarioLimpar = BotaoNavegador(navHorarioPorLinha, {.Name = "navHorarioLimpar",
                                                               .Caption = "Limpar",
                                                               .Icon = QStyle::SP_TrashIcon,
                                                               .OnClick = [this] { LimparHorarios(); }});
        grdHorarioPorLinha->setReadOnly(true);
        PrepararListaHorariosPorLinha(*cdsHorarioPorLinha);
        FEventos.Ligar(cdsGrupoLinha, &DataSet::AfterScroll, [this](DataSet&) { linhaAtual(); });
        // The line's schedules go before it.
        FEventos.Ligar(cdsGrupoLinha, &DataSet::BeforeDelete, [this](DataSet& d) {
            // The row still exists at this point, so its Id can be read to find the schedules to
            // remove.
            ExcluirHorariosLinha(*cdsHorarioPorLinha, d.FieldByName("Id").AsInteger());
        });
        // Sets the first range by hand, as the scroll handler only acts on later moves.
        linhaAtual();
    }
}

// Limits the schedule list to one Id, for example 12 when the current line has Id 12. An empty
// line list has no row to read, so 0 is used instead. Anything that changes the current line or
// works on the schedule list as a whole has to be followed by this call.
void TPaginaGrupoLinha::linhaAtual()
{
    if (!cdsHorarioPorLinha || !cdsHorarioPorLinha->Active())
        return;
    // The schedules shown are the current line's.
    cdsHorarioPorLinha->SetRange({cdsGrupoLinha->IsEmpty() ? Variant(0) : cdsGrupoLinha->FieldByName("Id").Value()});
}

// A search that is given up returns false and leaves the list as it was.
void TPaginaGrupoLinha::AdicionarGrupo()
{
    TGrupoLinha g;
    if (!GetBusca().GrupoLinha(g))
        return;
    AdicionarLinhasGrupo(*cdsGrupoLinha, DM->ConnectionLeitura,
                         {.Id = g.Id,
                          .Descricao = g.Descricao,
                          .Empresa_Codigo = g.Empresa_Codigo,
                          .Empresa_NomeUsual = g.Empresa_NomeUsual});
}

void TPaginaGrupoLinha::AdicionarAvulsa()
{
    TLinha l;
    if (GetBusca().Linha(l, false))
        AdicionarLinha(*cdsGrupoLinha, DM->ConnectionLeitura, l.Id);
}

// Needs a current line that has a code; otherwise the error is raised before the dialog opens. The
// rows are stored under the line's Id, which is what linhaAtual() ranges on.
void TPaginaGrupoLinha::AdicionarHorarios()
{
    cdsGrupoLinha->CheckBrowseMode();
    if (cdsGrupoLinha->IsEmpty() || cdsGrupoLinha->FieldByName("Codigo").AsString().isEmpty())
        RaiseError(QStringLiteral("É obrigatório informar o grupo de linha."));
    // Id and code are copied before the dialog and before First() below can move to another line.
    const int linha = cdsGrupoLinha->FieldByName("Id").AsInteger();
    const QString codigo = cdsGrupoLinha->FieldByName("Codigo").AsString();
    std::vector<THorarios> escolhidos;
    if (SelecionarListaHorarios(codigo, escolhidos))
        AdicionarHorariosLinha(*cdsHorarioPorLinha, linha, codigo, escolhidos);
    // Both lists end on their first row, also when the dialog was cancelled, and the range is set
    // again in between so that the schedules match the line now current.
    cdsGrupoLinha->First();
    linhaAtual();
    cdsHorarioPorLinha->First();
}

void TPaginaGrupoLinha::Limpar()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    Esvaziar();
}

// Removes the schedules of the current line alone and asks nothing; without a line, or with one
// lacking a code, it does nothing.
void TPaginaGrupoLinha::LimparHorarios()
{
    if (!cdsGrupoLinha->IsEmpty() && !cdsGrupoLinha->FieldByName("Codigo").AsString().isEmpty()) {
        ExcluirHorariosLinha(*cdsHorarioPorLinha, cdsGrupoLinha->FieldByName("Id").AsInteger());
        linhaAtual();
    }
}

void TPaginaGrupoLinha::Esvaziar()
{
    // The list is normally ranged to the current line and may show nothing while other lines still
    // have schedules, so the stored count is tested rather than what is visible.
    if (cdsHorarioPorLinha && cdsHorarioPorLinha->Active() && cdsHorarioPorLinha->StoredRecordCount() > 0)
        cdsHorarioPorLinha->EmptyDataSet();
    if (cdsGrupoLinha->Active() && !cdsGrupoLinha->IsEmpty())
        cdsGrupoLinha->EmptyDataSet();
}

QList<int> TPaginaGrupoLinha::Ids()
{
    return IdsLista(*cdsGrupoLinha);
}

// Without a schedule list, Ids 4 and 9 give "Linha.Id IN (...)" with two bound values. No lines
// give an empty string, since an empty IN list is not valid SQL; the caller has to leave it out of
// its WHERE.
QString TPaginaGrupoLinha::Condicao(SqlBinds& Binds)
{
    if (!cdsHorarioPorLinha) {
        const QList<int> ids = Ids();
        if (ids.isEmpty())
            return QString();
        QList<Variant> v;
        for (int id : ids)
            v << Variant(id);
        return QStringLiteral("Linha.Id IN (") + KyBindList("ListaLinha", v, Binds) + QLatin1Char(')');
    }
    const QString c = CondicaoLinhasHorarios(*cdsGrupoLinha, *cdsHorarioPorLinha, Binds);
    // The helper was handed the schedule list itself, so the range goes back to the current line
    // before returning.
    linhaAtual();
    return c;
}
