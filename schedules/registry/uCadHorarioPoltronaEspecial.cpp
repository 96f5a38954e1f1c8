// The schedule registry's special-seat page: seats kept by passenger type (elderly, disabled,
// youth, military, promotions, comfort spaces) within the system's quantity limits and what the
// vehicle category allows, each row with the seats identified so far, never more than its quantity.

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "PaginasPoltrona.h"
#include "uBusca.h"
#include "uCadHorario.h"
#include "uLayoutPagina.h"

namespace {

// Ignores case but not accents: "MILITAR" equals "Militar", while "Acao promocional" differs from
// "Ação promocional". The literal is read as UTF-8, which the accented type names need.
bool Igual(const QString& a, const char* b)
{
    return a.compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// Fills the message in two stages: the type goes into %1 here, while '%s' stays in the text for
// RaiseFieldErrorFmt to replace with the category. Putting the category in here would leave that
// later argument without a place.
QString Liberacao(const QString& tipo)
{
    return QStringLiteral("A liberação de poltrona especial do tipo \"%1\" não é permitida para categoria '%s'")
        .arg(tipo);
}

} // namespace

// Builds a chain of three levels: the schedule, its special-seat rows and, under each row, the
// seats identified by number. PrepararPoltronaEspecial needs these datasets and grids, so it comes
// afterwards.
void TFCadHorario::CriarPaginaPoltronaEspecial()
{
    dsHorarioPoltronaEspecial =
        CriarDetalhe("HorarioPoltronaEspecial", dtsHorarioPoltronaEspecial, QStringLiteral("Horario_Id"));
    dsHorarioPoltronaEspecialNumero = CriarDetalhe("HorarioPoltronaEspecialNumero", dtsHorarioPoltronaEspecialNumero,
                                                   QStringLiteral("HorarioPoltronaEspecial_Id"));
    // Identified seats follow the Id of the current special-seat row, so the lower grid shows the
    // seats of one row at a time.
    dsHorarioPoltronaEspecialNumero->setMasterSource(dtsHorarioPoltronaEspecial);
    dsHorarioPoltronaEspecialNumero->setMasterFields(QStringLiteral("Id"));
    const TSet<TKywwNavButtonStyle> detalhe = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // clang-format off
    pagPoltronaEspecial = MontarPagina(this, {.Name = "pagPoltronaEspecial", .Title = "Poltronas esp.",
        .Subtitle = "Poltronas reservadas para idosos e deficientes.", .Source = dtsHorarioPoltronaEspecial,
        .Rows = {{.Kind = ckNavigator, .Name = "navPoltronaEspecial", .Buttons = detalhe},
                 {.Kind = ckGrid, .Name = "grdPoltronaEspecial", .Into = &grdPoltronaEspecial},
                 {.Kind = ckGroup, .Name = "grpPoltronaEspecialNumero", .Caption = "Poltronas identificadas", .Rows = {
                     {.Kind = ckNavigator, .Name = "navPoltronaEspecialNumero", .Buttons = detalhe,
                      .Source = dtsHorarioPoltronaEspecialNumero},
                     {.Kind = ckGrid, .Name = "grdPoltronaEspecialNumero", .Lines = 8,
                      .Source = dtsHorarioPoltronaEspecialNumero, .Into = &grdPoltronaEspecialNumero}}}}});
    // clang-format on
    grdPoltronaEspecial->OnEditButtonClick = [this](TDBGrid&) { grdPoltronaEspecialEditButtonClick(); };
}

// Has the shared seat description set up both datasets and grids for the schedule's tables, then
// adds the rules. Checks on a row run before it is posted; the work that must share the database
// change's transaction runs in BeforeUpdate.
void TFCadHorario::PrepararPoltronaEspecial()
{
    DescreverPoltronaEspecial({.Prefixo = "Horario",
                               .Paradas = {.Chave = "Horario_Id"},
                               .FlagsDono = ffInsert | ffHide,
                               .FlagsConfiguracao = ffInsert | ffModify | ffHistory | ffHide,
                               .FlagsReserva = ffInsert | ffHide | ffHistory,
                               .TamanhoTipo = 30,
                               .TamanhoPlataforma = 10,
                               .FlagsPlataforma = ffInsert | ffModify | ffHistory},
                              *dsHorarioPoltronaEspecial, *dsHorarioPoltronaEspecialNumero, *grdPoltronaEspecial,
                              *grdPoltronaEspecialNumero);
    // The upper row is checked as a whole on each post, inserted or edited, before anything is
    // sent to the database.
    dsHorarioPoltronaEspecial->BeforePost = [this](DataSet&) { VerificarSalvarPoltronaEspecial(); };
    // The identified seats go in the row's own delete transaction.
    dsHorarioPoltronaEspecial->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            KyExecSQL(
                *dsHorarioPoltronaEspecial->Connection(),
                QStringLiteral("DELETE FROM HorarioPoltronaEspecialNumero WHERE HorarioPoltronaEspecial_Id = :Id"),
                {{"Id", dsHorarioPoltronaEspecial->FieldByName(QStringLiteral("Id")).AsInteger()}});
    };
    // The row locked, its stored quantity against the seats already identified, inside the insert's
    // transaction: two workstations cannot both add the last seat.
    dsHorarioPoltronaEspecialNumero->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Only an insert can raise the number of identified seats; an edit leaves the count as it
        // is and a delete lowers it.
        if (kind != ukInsert)
            return;
        SqlConnection& c = *dsHorarioPoltronaEspecialNumero->Connection();
        const int dono =
            dsHorarioPoltronaEspecialNumero->FieldByName(QStringLiteral("HorarioPoltronaEspecial_Id")).AsInteger();
        // Must come before the count. The lock makes a second insert for the same row wait here
        // until the first transaction ends, so that it then counts the seat just added. The
        // quantity is the stored one, not a value still being typed in the upper grid.
        const int quantidade =
            KyScalar(c, QStringLiteral("SELECT Quantidade FROM HorarioPoltronaEspecial WHERE Id = :Id FOR UPDATE"),
                     {{"Id", dono}})
                .toInt();
        const int informadas = KyScalar(c,
                                        QStringLiteral("SELECT COUNT(*) FROM HorarioPoltronaEspecialNumero"
                                                       " WHERE HorarioPoltronaEspecial_Id = :Id"),
                                        {{"Id", dono}})
                                   .toInt();
        // The seat being inserted is not in the count yet, hence >= and not >. With a quantity of
        // 2 and one seat identified, 1 >= 2 is false and the second goes in; a third finds 2 >= 2
        // and is refused.
        if (informadas >= quantidade)
            RaiseError(QStringLiteral(
                "Todas as poltronas já foram informadas corretamente conforme a quantidade cadastrada acima."));
    };
    // Repeated seats are not searched for beforehand: the table's unique key refuses them and this
    // turns the database error into a message on the Poltrona field. Other error codes raise
    // nothing here.
    dsHorarioPoltronaEspecialNumero->OnUpdateError = [this](DataSet&, TUpdateKind, const ESqlError& e) {
        if (e.ErrorCode() == ErrorDuplicateKey)
            RaiseFieldError(&dsHorarioPoltronaEspecialNumero->FieldByName(QStringLiteral("Poltrona")),
                            QStringLiteral("Registro duplicado."));
    };
}

// Runs from BeforePost and stops at the first broken rule by raising an error on the field
// concerned, which keeps the row from being posted. The order of the tests therefore decides which
// message the user sees when several rules fail.
void TFCadHorario::VerificarSalvarPoltronaEspecial()
{
    TKyZDataSet* ds = dsHorarioPoltronaEspecial;
    SqlConnection& c = *ds->Connection();
    Field& campoQuantidade = ds->FieldByName(QStringLiteral("Quantidade"));
    Field& campoTipo = ds->FieldByName(QStringLiteral("Tipo"));
    const int quantidade = campoQuantidade.AsInteger();
    const QString tipo = campoTipo.AsString();
    const bool inserindo = ds->State() == TDataSetState::dsInsert;
    // Null stands for a row not stored yet; the duplicate query below relies on it.
    const Variant id = inserindo ? Variant::null() : ds->FieldByName(QStringLiteral("Id")).Value();

    // A new row has no identified seats, so only stored ones are counted. With 3 seats identified,
    // lowering the quantity to 3 passes and to 2 is refused.
    if (!inserindo) {
        const int informadas = KyScalar(c,
                                        QStringLiteral("SELECT COUNT(*) FROM HorarioPoltronaEspecialNumero"
                                                       " WHERE HorarioPoltronaEspecial_Id = :Id"),
                                        {{"Id", id}})
                                   .toInt();
        // The test for more than zero looks redundant but is needed for negative input: with no
        // seats identified and a quantity of -1, 0 > -1 would ask the user to delete seats that
        // are not there. Such a value goes on to the quantity test further down.
        if (informadas > 0 && informadas > quantidade)
            RaiseFieldError(&campoQuantidade,
                            QStringLiteral("Existe mais poltronas identificadas informadas abaixo que a quantidade "
                                           "desejada.\rExclua poltronas identificadas de modo que a quantidade seja "
                                           "igual a desejada."));
    }

    // Each type may appear once per schedule, except promotions, which may repeat. On an edit, Id
    // <> :Id leaves out the row itself, or it would count as its own duplicate. On an insert :Id
    // is null, a comparison with null is never true in SQL, and so the IS NULL branch lets every
    // stored row count.
    if (!Igual(tipo, "Ação promocional")
        && KyScalar(c,
                    QStringLiteral("SELECT EXISTS(SELECT * FROM HorarioPoltronaEspecial WHERE Horario_Id = :Horario_Id"
                                   " AND Tipo = :Tipo AND (:Id IS NULL OR Id <> :Id))"),
                    {{"Horario_Id", HorarioAtual()}, {"Tipo", tipo}, {"Id", id}})
                   .toInt()
               == 1)
        RaiseFieldErrorFmt(&campoTipo, QStringLiteral("Duplicação de %s."), {QStringLiteral("tipo ") + tipo});

    const QString categoria = dsMestre->FieldByName(QStringLiteral("TipoVeiculo_CodigoZVD")).AsString();
    // An empty result means the category accepts the type. Otherwise the message names the type
    // that was returned, not the one typed, and the category fills the '%s' left by Liberacao.
    if (const QString recusado = TipoRecusadoNaCategoria(tipo, categoria); !recusado.isEmpty())
        RaiseFieldErrorFmt(&campoTipo, QStringLiteral("Operação não permitida.\r") + Liberacao(recusado), {categoria});

    // The data model asks for more than none.
    if (quantidade <= 0)
        RaiseFieldErrorFmt(&campoQuantidade, QStringLiteral("Valor inválido no campo '%s'"),
                           {campoQuantidade.DisplayLabel()});

    // The test is on VendaBilhete_Id, but the errors below point to TipoBilhete_Codigo, the column
    // whose edit button fills in both.
    const bool semConfiguracao = ds->FieldByName(QStringLiteral("VendaBilhete_Id")).IsNull();
    // The limit by type is tested first, so a promotion or military row that is over its limit and
    // also lacks a ticket configuration reports the quantity.
    if (QuantidadeExcedida(tipo, quantidade))
        RaiseFieldErrorFmt(&campoQuantidade,
                           QStringLiteral("Quantidade de poltrona especial excedida para o tipo '%s'."), {tipo});
    else if (Igual(tipo, "Ação promocional") && semConfiguracao)
        RaiseFieldError(&ds->FieldByName(QStringLiteral("TipoBilhete_Codigo")),
                        QStringLiteral("É obrigatório informar uma configuração de venda de bilhete para uma Ação "
                                       "promocional."));
    else if (Igual(tipo, "Militar") && semConfiguracao)
        RaiseFieldError(&ds->FieldByName(QStringLiteral("TipoBilhete_Codigo")),
                        QStringLiteral("É obrigatório informar uma configuração de venda de bilhete para Militar."));
}

// Lets the user pick the ticket sale configuration that VerificarSalvarPoltronaEspecial demands
// for promotions and military seats, and writes its key, code and description to the current row.
void TFCadHorario::grdPoltronaEspecialEditButtonClick()
{
    // The event belongs to the whole grid, so the column is checked here; with no selected field
    // there is nothing to fill.
    const Field* campo = grdPoltronaEspecial->SelectedField();
    if (!campo || campo->FieldName() != QLatin1String("TipoBilhete_Codigo"))
        return;
    TVendaBilhete v;
    // The search is narrowed to confirmed configurations. When nothing is chosen the method leaves
    // before EnsureEditing, so a dismissed search does not put the row into edit mode.
    if (!GetBusca().VendaBilhete(v, QStringLiteral("VendaBilhete.Confirmado")))
        return;
    dsHorarioPoltronaEspecial->EnsureEditing();
    // The three values are written together so that the key which gets validated and the code and
    // description on screen always belong to the same configuration.
    dsHorarioPoltronaEspecial->ForceValue(QStringLiteral("VendaBilhete_Id"), Variant(v.Id));
    dsHorarioPoltronaEspecial->ForceValue(QStringLiteral("TipoBilhete_Codigo"), Variant(v.TipoBilhete_Codigo));
    // The Id is joined to the text to tell apart configurations with the same description: "Promo"
    // with Id 15 shows as "Promo ( ID 15 ) ".
    dsHorarioPoltronaEspecial->ForceValue(
        QStringLiteral("TipoBilhete_Descricao"),
        Variant(v.TipoBilhete_Descricao + QStringLiteral(" ( ID ") + QString::number(v.Id) + QStringLiteral(" ) ")));
}
