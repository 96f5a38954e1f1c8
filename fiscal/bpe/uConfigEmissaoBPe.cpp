/*
 * Builds the window that edits two lists of rules naming the issuer of BP-e, one keyed by state
 * and the other by agency section. The constructor makes a dataset and a data source for each list
 * and lays them out on two tabs; FormCreate then calls Preparar, which describes the fields,
 * attaches the handlers and opens both datasets. The lists share the issuer columns and the issuer
 * search of the namespace below. A value reaches a row typed, through a field's OnSetText, or
 * picked in a search opened from the cell's button, and both ways fill the id together with the
 * columns that describe it.
 */
#include "uConfigEmissaoBPe.h"

#include "DataModule.h"
#include "EventosFiscais.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "KyZDataSet.h"
#include "RegrasEmissorBPe.h"
#include "uBaseAssDB.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QTabWidget>

namespace configEmissaoBPe {

// For a column of the rule's own table, written on insert and on edit and required. The columns
// joined from other tables go without ffInsert and ffModify, as they are there only to be shown.
const TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory | ffRequired;

// The issuer of a rule by its id, typed or searched; the row shows its name, CNPJ and code.
TKyMetaFieldDef empresaId(TKyZDataSet& ds, const char* origem)
{
    // Each list keeps the issuer's id in its own table, so only the origin changes between them.
    // The handler holds ds by reference, so ds must live as long as the field: both callers pass a
    // dataset that the form owns.
    return {.FieldName = "BPeEmpresa_Id",
            .Origin = origem,
            .DataType = ftInteger,
            .DisplayLabel = "Empresa Id",
            .DisplayWidth = 8,
            .Flags = kGravado,
            .OnSetText = [&ds](Field& f, const QString& texto) {
                // Only a number names an issuer: "12x" is refused as typed, not read as 12.
                const QString t = texto.trimmed();
                // One message for both refusals: a text that isn't a number, raised here, and an
                // issuer that the lookup can't find.
                const QString mensagem = QStringLiteral("Empresa emissora de BP-e não localizada: %s");
                // " 12 " is trimmed to "12", equals its own digits and goes on; "-3" leaves "3",
                // differs and is refused. An empty text skips the test and is left to the lookup.
                if (!t.isEmpty() && OnlyDigits(t) != t)
                    RaiseErrorFmt(mensagem, {texto});
                // The names tell the lookup which fields to fill. The code comes before the CNPJ
                // here, while the grid shows them the other way round; both are text fields, so a
                // swap would go unnoticed by the compiler.
                GetEvento().BPeEmpresaSetText(
                    ds, &f, t, QStringLiteral("BPeEmpresa_Id"), QStringLiteral("BPeEmpresa_RazaoSocial"),
                    QStringLiteral("BPeEmpresa_Codigo"), QStringLiteral("BPeEmpresa_CNPJ"), mensagem);
            }};
}

// These three columns are the same in both lists because both queries join the issuer's table
// under the name BPeEmpresa. Renaming that join in one query would break its columns.
const TKyMetaFieldDef kRazaoSocial{.FieldName = "BPeEmpresa_RazaoSocial",
                                   .Origin = "BPeEmpresa.RazaoSocial",
                                   .DataType = ftString,
                                   .DisplayLabel = "Razão Social",
                                   .DisplayWidth = 50,
                                   .Flags = ffReadOnly};
const TKyMetaFieldDef kCNPJ{.FieldName = "BPeEmpresa_CNPJ",
                            .Origin = "BPeEmpresa.CNPJ",
                            .DataType = ftString,
                            .DisplayLabel = "CNPJ",
                            .DisplayWidth = 18,
                            .Flags = ffReadOnly};
const TKyMetaFieldDef kCodigo{.FieldName = "BPeEmpresa_Codigo",
                              .Origin = "BPeEmpresa.Codigo",
                              .DataType = ftString,
                              .DisplayLabel = "Código",
                              .DisplayWidth = 6,
                              .Flags = ffReadOnly};

// Shared by the issuer buttons of both grids. The row changes only when the search gives an
// issuer; otherwise it stays as it was. The field names must match those that empresaId and the
// three constants declare.
void buscarEmpresa(TKyZDataSet& ds)
{
    TBPeEmpresa e;
    if (GetBusca().BPeEmpresa(e))
        PreencherDaBusca(ds, {{"BPeEmpresa_Id", e.Id},
                              {"BPeEmpresa_RazaoSocial", e.RazaoSocial},
                              {"BPeEmpresa_CNPJ", e.CNPJ},
                              {"BPeEmpresa_Codigo", e.Codigo}});
}

} // namespace configEmissaoBPe

// The data sources must exist before MontarControles, because the layout takes dtsUF and
// dtsSeccionamento by value. No field is described yet; that waits for Preparar.
TFConfigEmissaoBPe::TFConfigEmissaoBPe(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FConfigEmissaoBPe"));
    setWindowTitle(QStringLiteral("Configurações de emissão do BP-e"));
    resize(900, 500);
    // The tuples hold the addresses of the members, so each pass assigns the form's own pointers:
    // the first makes dsUF and dtsUF, the second dsSeccionamento and dtsSeccionamento. The form is
    // the parent of all four and deletes them.
    for (auto [ds, fonte, nome] :
         {std::tuple{&dsUF, &dtsUF, "UF"}, {&dsSeccionamento, &dtsSeccionamento, "Seccionamento"}}) {
        *ds = new TKyZDataSet(this);
        (*ds)->setObjectName(QStringLiteral("ds") + QLatin1String(nome));
        // Without DM the datasets are still made, just with no connection set.
        if (DM)
            (*ds)->setConnection(&DM->Connection);
        (*ds)->setIdField(QStringLiteral("Id"));
        // "Atualizar" reads the whole list again.
        (*ds)->setRefreshType(rtAll);
        *fonte = new TKyDataSource(*ds, this);
        (*fonte)->setObjectName(QStringLiteral("dts") + QLatin1String(nome));
    }
    const TSet<TKywwNavButtonStyle> botoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // clang-format off
    MontarControles(this, {
        {.Kind = ckTabs, .Name = "pgcRegras", .Rows = {
            {.Kind = ckTab, .Name = "tabUF", .Caption = "Regra de empresa emissora de BP-e por UF", .Source = dtsUF,
             .Rows = {{.Kind = ckNavigator, .Name = "navUF", .Buttons = botoes},
                      {.Kind = ckGrid, .Name = "grdUF", .Into = &grdUF}}},
            {.Kind = ckTab, .Name = "tabSeccionamento", .Caption = "Regra de empresa emissora de BP-e por Seccionamento",
             .Source = dtsSeccionamento,
             .Rows = {{.Kind = ckNavigator, .Name = "navSeccionamento", .Buttons = botoes},
                      {.Kind = ckGrid, .Name = "grdSeccionamento", .Into = &grdSeccionamento}}},
         }, .Into = &pgcRegras},
        {.Kind = ckButton, .Name = "btnFechar", .Caption = "Fechar", .Width = 12, .Stretch = 0,
         .OnChange = [this](QObject*) { close(); }},
    });
    // clang-format on
    grdUF->OnEditButtonClick = [this](TDBGrid&) { grdUFEditButtonClick(); };
    grdSeccionamento->OnEditButtonClick = [this](TDBGrid&) { grdSeccionamentoEditButtonClick(); };
}

void TFConfigEmissaoBPe::FormCreate()
{
    TFBase::FormCreate();
    // The grids were built in the constructor, so the AfterOpen handlers set in Preparar have
    // columns to work on as soon as the datasets open.
    Preparar();
}

void TFConfigEmissaoBPe::Preparar()
{
    using namespace configEmissaoBPe;
    TFBase::Preparar();
    // The LEFT JOINs keep a rule in the list even when its state or issuer has no matching row, so
    // it can still be corrected or deleted.
    dsUF->Metadata().Describe({.TableName = "BPeEmpresaUF",
                               .Joins = "LEFT JOIN UF ON UF.Id = BPeEmpresaUF.UF_Id"
                                        " LEFT JOIN BPeEmpresa ON BPeEmpresa.Id = BPeEmpresaUF.BPeEmpresa_Id",
                               .Order = "BPeEmpresaUF.UF_Id"},
                              {
                                  {.FieldName = "Id",
                                   .Origin = "BPeEmpresaUF.Id",
                                   .DataType = ftInteger,
                                   .DisplayLabel = "Id",
                                   .DisplayWidth = 8,
                                   .Flags = ffKey | ffReadOnly},
                                  {.FieldName = "UF_Id",
                                   .Origin = "BPeEmpresaUF.UF_Id",
                                   .DataType = ftInteger,
                                   .DisplayLabel = "Id UF",
                                   .DisplayWidth = 8,
                                   .Flags = kGravado,
                                   .OnSetText =
                                       [this](Field&, const QString& texto) {
                                           // Typing a state's id fills the id and the description
                                           // beside it in one go, so the two can't drift apart in
                                           // the row.
                                           ExecutarEvento(EventoUFPorId(), *dsUF,
                                                          {QStringLiteral("UF_Id"), QStringLiteral("UF_Descricao")},
                                                          texto);
                                       }},
                                  {.FieldName = "UF_Descricao",
                                   .Origin = "CONCAT(UF.Sigla, ' - ', UF.Nome)",
                                   .DataType = ftString,
                                   .DisplayLabel = "UF",
                                   .DisplayWidth = 25,
                                   .Flags = ffReadOnly},
                                  empresaId(*dsUF, "BPeEmpresaUF.BPeEmpresa_Id"),
                                  kRazaoSocial,
                                  kCNPJ,
                                  kCodigo,
                              });

    // A section is typed and shown by its code but saved by its id. Seccionamento_Id is therefore
    // hidden and closed to typing, yet written and required, while Seccionamento_Codigo has no
    // write flag and serves only to find the id.
    dsSeccionamento->Metadata().Describe(
        {.TableName = "SeccionamentoBPeEmpresa",
         .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = SeccionamentoBPeEmpresa.Seccionamento_Id"
                  " LEFT JOIN BPeEmpresa ON BPeEmpresa.Id = SeccionamentoBPeEmpresa.BPeEmpresa_Id",
         .Order = "Seccionamento.Codigo"},
        {
            {.FieldName = "Id",
             .Origin = "SeccionamentoBPeEmpresa.Id",
             .DataType = ftInteger,
             .DisplayLabel = "Id",
             .DisplayWidth = 8,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Seccionamento_Id",
             .Origin = "SeccionamentoBPeEmpresa.Seccionamento_Id",
             .DataType = ftInteger,
             .Flags = kGravado | ffReadOnly | ffHide},
            {.FieldName = "Seccionamento_Codigo",
             .Origin = "Seccionamento.Codigo",
             .DataType = ftString,
             .DisplayLabel = "Código",
             .DisplayWidth = 8,
             .Flags = ffRequired,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // Sets the hidden id, the code and the name together; the id is the part that
                     // the post saves.
                     GetEvento().SeccionamentoSetText(
                         *dsSeccionamento, QStringLiteral("Seccionamento_Id"), QStringLiteral("Seccionamento_Codigo"),
                         QStringLiteral("Seccionamento_Nome"), texto, QString(),
                         QStringLiteral("Seccionamento não cadastrado ou indisponivel: %s"), false);
                 }},
            {.FieldName = "Seccionamento_Nome",
             .Origin = "Seccionamento.Nome",
             .DataType = ftString,
             .DisplayLabel = "Agência",
             .DisplayWidth = 25,
             .Flags = ffReadOnly},
            empresaId(*dsSeccionamento, "SeccionamentoBPeEmpresa.BPeEmpresa_Id"),
            kRazaoSocial,
            kCNPJ,
            kCodigo,
        });
    // The exception is read under the section's lock, in the post's transaction.
    dsSeccionamento->BeforeUpdate = [](DataSet& ds, TUpdateKind kind) {
        // A deletion pairs no section with an issuer, so only inserts and edits are checked, with
        // the ids the row is about to be saved with.
        if (kind != ukDelete)
            VerificarRegraAgenciaEmissorBPe(DM->Connection,
                                            ds.FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger(),
                                            ds.FieldByName(QStringLiteral("BPeEmpresa_Id")).AsInteger());
    };
    // The button styles are set again at each opening. The handlers must be in place before the
    // Open calls below, or the first opening would show the columns without their buttons.
    dsUF->AfterOpen = [this](DataSet&) {
        grdUF->SetButtonStyle(QStringLiteral("UF_Id"), cbsEllipsis);
        grdUF->SetButtonStyle(QStringLiteral("BPeEmpresa_Id"), cbsEllipsis);
    };
    dsSeccionamento->AfterOpen = [this](DataSet&) {
        grdSeccionamento->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
        grdSeccionamento->SetButtonStyle(QStringLiteral("BPeEmpresa_Id"), cbsEllipsis);
    };
    dsUF->Open();
    dsSeccionamento->Open();
}

void TFConfigEmissaoBPe::grdUFEditButtonClick()
{
    // The handler gets no column, so BuscaNaColuna tells from the grid which search applies. In a
    // column other than these two nothing happens.
    if (BuscaNaColuna(*grdUF, "UF_Id")) {
        TUF uf;
        // The description is put together as the query does it, sigla, " - " and name, so a picked
        // state reads the same before and after the list is read again.
        if (GetBusca().UF(uf))
            PreencherDaBusca(*dsUF, {{"UF_Id", uf.Id}, {"UF_Descricao", uf.Sigla + QStringLiteral(" - ") + uf.Nome}});
    } else if (BuscaNaColuna(*grdUF, "BPeEmpresa_Id")) {
        configEmissaoBPe::buscarEmpresa(*dsUF);
    }
}

void TFConfigEmissaoBPe::grdSeccionamentoEditButtonClick()
{
    // The search fills the hidden id along with the code and the name. Leaving the id out would
    // show the new section but save the old one.
    if (BuscaNaColuna(*grdSeccionamento, "Seccionamento_Codigo")) {
        TSeccionamento s;
        if (GetBusca().Seccionamento(s, false))
            PreencherDaBusca(
                *dsSeccionamento,
                {{"Seccionamento_Id", s.Id}, {"Seccionamento_Codigo", s.Codigo}, {"Seccionamento_Nome", s.Nome}});
    } else if (BuscaNaColuna(*grdSeccionamento, "BPeEmpresa_Id")) {
        configEmissaoBPe::buscarEmpresa(*dsSeccionamento);
    }
}

TFConfigEmissaoBPe* ExibirConfigEmissaoBPe()
{
    return ShowForm<TFConfigEmissaoBPe>(nullptr);
}
