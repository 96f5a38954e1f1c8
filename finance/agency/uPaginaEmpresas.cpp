/*
 * Builds a wizard page around an in-memory list of companies, with a navigator and a grid bound to
 * it through one data source. A row is filled along two paths: a typed code goes through the
 * Codigo field's set-text handler to a database lookup, and the grid's button opens the company
 * search. Both write Id, Codigo and Nome together so that they describe the same company. Ids()
 * and Codigos() then walk the list, once a pending edit has been settled, and skip rows that lack
 * the value.
 */
#include "uPaginaEmpresas.h"

#include "DataModule.h"
#include "Exception.h"
#include "Field.h"
#include "FerramentasComum.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "KywwDBNavigator.h"
#include "uBaseAss.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

TPaginaEmpresas::TPaginaEmpresas(TFBaseAss* Form, const TVarianteEmpresas& Variante) : QObject(Form)
{
    setObjectName(QStringLiteral("PaginaEmpresas"));
    cdsEmpresa = new TKyClientDataSet(Form);
    cdsEmpresa->setObjectName(QString::fromLatin1(Variante.Lista));
    cdsEmpresa->Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                       {"Codigo", ftString, 5, "Código", 14},
                       {"Nome", ftString, 50, "Nome", 50, coSomenteLeitura}});
    cdsEmpresa->FieldByName("Codigo").setRequired(true);
    cdsEmpresa->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    cdsEmpresa->setIndexFieldNames(QStringLiteral("Nome"));
    FEventos.Ligar(cdsEmpresa->FieldByName("Codigo").OnSetText,
                   [this](Field& f, const QString& t) { EmpresaCodigoSetText(f, t); });
    dtsEmpresa = new TKyDataSource(cdsEmpresa, Form);
    dtsEmpresa->setObjectName(QString::fromLatin1(Variante.Fonte));
    // clang-format off
    pagEmpresas = MontarPagina(Form, {.Name = "pagEmpresas", .Title = "Empresas",
        .Subtitle = "Informe as empresas para adicionar no filtro da consulta e clique em \"avançcar\".",
        .Source = dtsEmpresa,
        .Rows = {{.Kind = ckNavigator, .Name = Variante.Navegador,
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel}, .Into = &navEmpresa},
                 {.Kind = ckGrid, .Name = Variante.Grade, .Hint = "Pressione SHIFT+F3 para localizar",
                  .Into = &grdEmpresa}}});
    // clang-format on
    if (TKywwNavButton* b = navEmpresa->Button(nbsInsert))
        b->setCaption(QStringLiteral("Nova"));
    grdEmpresa->SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis);
    grdEmpresa->OnLayoutChanged = [](TKyDBGrid& grade) { grade.SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis); };
    grdEmpresa->OnEditButtonClick = [this](TDBGrid&) { BuscarEmpresa(); };
}

void TPaginaEmpresas::BuscarEmpresa()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    // A row already being edited or inserted is kept and filled; otherwise an empty list gets a
    // new row, as there is none to edit, and a list with rows has its current one changed.
    if (!cdsEmpresa->IsEditing())
        cdsEmpresa->IsEmpty() ? cdsEmpresa->Append() : cdsEmpresa->Edit();
    cdsEmpresa->ForceValue(QStringLiteral("Id"), e.Id);
    cdsEmpresa->ForceValue(QStringLiteral("Codigo"), e.Codigo);
    // Nome holds 50 characters, so a longer name is cut here just as in the typed path.
    cdsEmpresa->ForceValue(QStringLiteral("Nome"), e.NomeUsual.left(50));
}

void TPaginaEmpresas::EmpresaCodigoSetText(Field& Campo, const QString& Texto)
{
    TKyClientDataSet& l = *cdsEmpresa;
    // Clearing the code clears Id and Nome too, or the row would keep pointing at the company it
    // showed before.
    if (Texto.trimmed().isEmpty()) {
        for (const char* f : {"Id", "Codigo", "Nome"})
            l.ForceValue(QString::fromLatin1(f), Variant::null());
        return;
    }
    const QString codigo = KyPrepareText(Texto, true, 5);
    auto q = KyOpenQuery(DM->ConnectionLeitura,
                         QStringLiteral("SELECT PessoaEmpresa.Id, PessoaEmpresa.Codigo, Pessoa.NomeUsual"
                                        " FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id"
                                        " WHERE PessoaEmpresa.Codigo = :C ORDER BY PessoaEmpresa.Id LIMIT 1"),
                         {{"C", codigo}});
    // The lookup comes before any field is written, so an unknown code leaves the row as it was. A
    // typed 12, for instance, is searched as 00012.
    if (q->IsEmpty())
        RaiseControlError(grdEmpresa, QStringLiteral("Empresa não cadastrada ou inválida %1").arg(codigo));
    l.ForceValue(QStringLiteral("Id"), q->FieldByName("Id").Value());
    Campo.setAsString(q->FieldByName("Codigo").AsString());
    l.ForceValue(QStringLiteral("Nome"), Variant(q->FieldByName("NomeUsual").AsString().left(50)));
}

QList<int> TPaginaEmpresas::Ids()
{
    // CheckBrowseMode settles a row still in edit before the walk, which then leaves the cursor at
    // the list's end.
    cdsEmpresa->CheckBrowseMode();
    QList<int> r;
    for (cdsEmpresa->First(); !cdsEmpresa->Eof(); cdsEmpresa->Next())
        if (!cdsEmpresa->FieldByName("Id").IsNull())
            r << cdsEmpresa->FieldByName("Id").AsInteger();
    return r;
}

QStringList TPaginaEmpresas::Codigos()
{
    cdsEmpresa->CheckBrowseMode();
    QStringList r;
    for (cdsEmpresa->First(); !cdsEmpresa->Eof(); cdsEmpresa->Next())
        if (!cdsEmpresa->FieldByName("Codigo").IsNull())
            r << cdsEmpresa->FieldByName("Codigo").AsString();
    return r;
}
