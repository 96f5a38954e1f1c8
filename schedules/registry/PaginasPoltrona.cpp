/*
 * Describes the columns of the bed, stretch, special seat and numbered seat datasets for whichever
 * owner Dono names, and answers two questions about a special seat's type. Table and column names
 * are put together from the owner's prefix, so one description serves both sets of tables. Typed
 * text goes through setters kept in the column definitions, while pick lists and search buttons
 * reach the grids from AfterOpen handlers. Setters and handlers hold references to datasets and
 * grids, which must stay alive as long as they can run.
 */
#include "PaginasPoltrona.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDBGrid.h"
#include "KyZDataSet.h"
#include "uEvento.h"
#include "uParametro.h"

#include <deque>

namespace paginasPoltrona {

// Case is ignored but accents and inner spaces count. The literal is read as UTF-8, the encoding
// accented text in these sources needs.
bool Igual(const QString& a, const char* b)
{
    return a.compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

} // namespace paginasPoltrona

// The spelling here is the one the Tipo column stores, and the checks at the end of the file
// compare against the same words, so a renamed entry has to be renamed there too.
const QStringList& TiposPoltronaEspecial()
{
    static const QStringList tipos = {QStringLiteral("Ação promocional"),
                                      QStringLiteral("Deficiente"),
                                      QStringLiteral("Espaço confort"),
                                      QStringLiteral("Espaço econômico"),
                                      QStringLiteral("Espaço mulher"),
                                      QStringLiteral("Espaço panorâmico"),
                                      QStringLiteral("Idoso"),
                                      QStringLiteral("Idoso parcial"),
                                      QStringLiteral("Jovem"),
                                      QStringLiteral("Militar")};
    return tipos;
}

// "Ambos" is also the default value of the Plataforma column, so it has to remain an entry.
const QStringList& PlataformasPoltrona()
{
    static const QStringList plataformas = {QStringLiteral("Agência"), QStringLiteral("Internet"),
                                            QStringLiteral("Ambos")};
    return plataformas;
}

void DescreverCamaMotorista(const TDonoPaginasPoltrona& Dono, TKyZDataSet& Cama, TKyZDataSet& Trecho,
                            TKyDBGrid& GradeTrecho)
{
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory;
    // The tables' and columns' names, alive while the columns are described.
    std::deque<QByteArray> nomes;
    // Joins up to three pieces and returns a plain pointer to the result. Appending to a deque
    // leaves its earlier elements in place, so pointers handed out before stay good until the
    // function returns.
    const auto nome = [&](const char* a, const char* b = "", const char* c = "") {
        return nomes.emplace_back(QByteArray(a) + b + c).constData();
    };
    // With the prefix "Viagem" this is "ViagemCamaMotorista", and the next one
    // "ViagemCamaMotoristaTrecho".
    const char* cama = nome(Dono.Prefixo, "CamaMotorista");
    const char* trecho = nome(Dono.Prefixo, "CamaMotoristaTrecho");
    const auto de = [&](const char* tabela, const char* coluna) { return nome(tabela, ".", coluna); };
    // A copy, because the setters below run long after this call, when the caller's Dono may be
    // gone.
    const TParadasDono paradas = Dono.Paradas;
    // Adds to a column definition the setter that looks the typed code up among the owner's stops.
    // The prefix is kept as a bare pointer, so it must be a literal, as both uses pass, and not a
    // text made by nome, which dies with this function.
    const auto secao = [&Trecho, paradas](TKyMetaFieldDef d, const char* prefixo) {
        d.OnSetText = [&Trecho, paradas, prefixo](Field&, const QString& t) {
            ParadaSetText(paradas, Trecho, QLatin1String(prefixo), t);
        };
        return d;
    };
    // clang-format off
    Cama.Metadata().Describe({.TableName = cama, .Order = de(cama, "Poltrona")}, {
        {.FieldName = "Id", .Origin = de(cama, "Id"), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = Dono.Paradas.Chave, .Origin = de(cama, Dono.Paradas.Chave), .DataType = ftInteger,
         .Flags = Dono.FlagsDono},
        {.FieldName = "Poltrona", .Origin = de(cama, "Poltrona"), .DataType = ftInteger,
         .DisplayLabel = "Nº da poltrona", .DisplayWidth = Dono.LarguraPoltronaCama, .Flags = escrito | ffRequired},
    });
    // Seccionamento is joined twice, once for each end, under aliases equal to the column
    // prefixes. The inner calls finish first, and their texts become pieces of the outer one. LEFT
    // JOIN keeps a stretch in the list even when an end finds no section.
    const char* juncoes = nome("LEFT JOIN Seccionamento AS Embarque ON Embarque.Id = ", de(trecho, "Embarque_Id"),
                               nome(" LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Id = ",
                                    de(trecho, "Desembarque_Id")));
    // The stretch's link to its bed, such as "HorarioCamaMotorista_Id", named after the bed table.
    const char* chaveCama = nome(cama, "_Id");
    Trecho.Metadata().Describe({.TableName = trecho, .Joins = juncoes, .Order = "Embarque.Nome, Desembarque.Nome"}, {
        {.FieldName = "Id", .Origin = de(trecho, "Id"), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = chaveCama, .Origin = de(trecho, chaveCama), .DataType = ftInteger, .Flags = Dono.FlagsDono},
        {.FieldName = "Embarque_Id", .Origin = de(trecho, "Embarque_Id"), .DataType = ftInteger,
         .DisplayLabel = "Embarque", .Flags = escrito | ffRequired | ffHide},
        secao({.FieldName = "Embarque_Codigo", .Origin = "Embarque.Codigo", .DataType = ftString,
               .DisplayLabel = "Código", .DisplayWidth = 7, .Flags = 0}, "Embarque"),
        {.FieldName = "Embarque_Nome", .Origin = "Embarque.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do embarque", .DisplayWidth = 40, .Flags = ffReadOnly},
        {.FieldName = "Desembarque_Id", .Origin = de(trecho, "Desembarque_Id"), .DataType = ftInteger,
         .DisplayLabel = "Desembarque", .Flags = escrito | ffRequired | ffHide},
        secao({.FieldName = "Desembarque_Codigo", .Origin = "Desembarque.Codigo", .DataType = ftString,
               .DisplayLabel = "Código", .DisplayWidth = 7, .Flags = 0}, "Desembarque"),
        {.FieldName = "Desembarque_Nome", .Origin = "Desembarque.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do desembarque", .DisplayWidth = 40, .Flags = ffReadOnly},
    });
    // clang-format on
    Trecho.AfterOpen = [&GradeTrecho](DataSet&) {
        GradeTrecho.SetButtonStyle(QStringLiteral("Embarque_Codigo"), cbsEllipsis);
        GradeTrecho.SetButtonStyle(QStringLiteral("Desembarque_Codigo"), cbsEllipsis);
    };
}

// Builds its names as DescreverCamaMotorista does. The special seat rows carry the type, quantity
// and sale configuration, and the numbered seats point back to them through a key named after
// their table.
void DescreverPoltronaEspecial(const TDonoPaginasPoltrona& Dono, TKyZDataSet& Reserva, TKyZDataSet& Numero,
                               TKyDBGrid& GradeReserva, TKyDBGrid& GradeNumero)
{
    // The setters capture this reference, which binds them to the object itself and not to the
    // local name, so they still work after the function returns.
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory;
    std::deque<QByteArray> nomes;
    const auto nome = [&](const char* a, const char* b = "", const char* c = "") {
        return nomes.emplace_back(QByteArray(a) + b + c).constData();
    };
    const char* reserva = nome(Dono.Prefixo, "PoltronaEspecial");
    const char* numero = nome(Dono.Prefixo, "PoltronaEspecialNumero");
    const auto de = [&](const char* tabela, const char* coluna) { return nome(tabela, ".", coluna); };
    // The ticket type is reached through the sale configuration, hence the order of the joins. A
    // seat without a configuration still appears, with a null description, since CONCAT in MySQL
    // gives null when one of its arguments is null.
    const char* juncoes = nome("LEFT JOIN VendaBilhete ON VendaBilhete.Id = ", de(reserva, "VendaBilhete_Id"),
                               " LEFT JOIN TipoBilhete ON TipoBilhete.Id = VendaBilhete.TipoBilhete_Id");
    // clang-format off
    Reserva.Metadata().Describe({.TableName = reserva, .Joins = juncoes, .Order = de(reserva, "Tipo")}, {
        {.FieldName = "Id", .Origin = de(reserva, "Id"), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = Dono.Paradas.Chave, .Origin = de(reserva, Dono.Paradas.Chave), .DataType = ftInteger,
         .Flags = Dono.FlagsDono},
        {.FieldName = "Quantidade", .Origin = de(reserva, "Quantidade"), .DataType = ftInteger,
         .DisplayLabel = "Quantidade", .DisplayWidth = 20, .DefaultValue = 1, .Flags = escrito | ffRequired},
        {.FieldName = "Tipo", .Origin = de(reserva, "Tipo"), .DataType = ftString, .Size = Dono.TamanhoTipo,
         .DisplayLabel = "Tipo", .DisplayWidth = 20, .DefaultValue = "Idoso", .Flags = escrito | ffRequired,
         .OnSetText = [](Field& f, const QString& t) {
             const QString texto = t.trimmed();
             // Blank text empties the field without an error from this setter.
             if (texto.isEmpty()) {
                 f.Clear();
                 return;
             }
             for (const QString& tipo : TiposPoltronaEspecial())
                 if (texto.compare(tipo, Qt::CaseInsensitive) == 0) {
                     // The list's spelling is stored, not the typed one: " idoso parcial " becomes
                     // "Idoso parcial". The whole text must match, so "Idos" falls through to the
                     // error below.
                     f.setAsString(tipo);
                     return;
                 }
             RaiseFieldErrorFmt(&f, QStringLiteral("Valor inválido no campo '%s'"), {f.DisplayLabel()});
         }},
        {.FieldName = "VendaBilhete_Id", .Origin = de(reserva, "VendaBilhete_Id"), .DataType = ftInteger,
         .DisplayLabel = "Config.", .Flags = Dono.FlagsConfiguracao},
        {.FieldName = "TipoBilhete_Codigo", .Origin = "TipoBilhete.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 7, .Flags = 0,
         .OnSetText = [&Reserva, &evento](Field&, const QString& t) {
             // The names passed are the columns of Reserva that belong to the ticket type:
             // configuration id, code and description.
             evento.PoltronaEspecialTipoBilheteSetText(Reserva, QStringLiteral("VendaBilhete_Id"),
                                                       QStringLiteral("TipoBilhete_Codigo"),
                                                       QStringLiteral("TipoBilhete_Descricao"), t);
         }},
        {.FieldName = "TipoBilhete_Descricao", .Origin = "CONCAT(TipoBilhete.Descricao, ' ( ID ', VendaBilhete.Id, ' ) ')",
         .DataType = ftString, .DisplayLabel = "Tipo de bilhete", .DisplayWidth = 25, .Flags = ffReadOnly},
    });
    // For the prefix "Horario" this is "HorarioPoltronaEspecial_Id".
    const char* chaveReserva = nome(reserva, "_Id");
    Numero.Metadata().Describe({.TableName = numero, .Order = de(numero, "Poltrona")}, {
        {.FieldName = "Id", .Origin = de(numero, "Id"), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = chaveReserva, .Origin = de(numero, chaveReserva), .DataType = ftInteger,
         .Flags = Dono.FlagsReserva},
        {.FieldName = "Poltrona", .Origin = de(numero, "Poltrona"), .DataType = ftInteger,
         .DisplayLabel = "Nº da poltrona", .DisplayWidth = 20, .Flags = ffInsert | ffModify | ffRequired},
        {.FieldName = "Plataforma", .Origin = de(numero, "Plataforma"), .DataType = ftString,
         .Size = Dono.TamanhoPlataforma, .DisplayLabel = "Plataforma", .DisplayWidth = 12, .DefaultValue = "Ambos",
         .Flags = Dono.FlagsPlataforma,
         .OnSetText = [&evento](Field& f, const QString& t) { evento.EnumSetText(f, t, PlataformasPoltrona()); }},
    });
    // clang-format on
    Reserva.AfterOpen = [&GradeReserva](DataSet&) {
        // The list offered is the one the Tipo setter accepts, so a picked entry passes its test.
        GradeReserva.SetPickList(QStringLiteral("Tipo"), TiposPoltronaEspecial());
        GradeReserva.SetButtonStyle(QStringLiteral("TipoBilhete_Codigo"), cbsEllipsis);
    };
    Numero.AfterOpen = [&GradeNumero](DataSet&) {
        GradeNumero.SetPickList(QStringLiteral("Plataforma"), PlataformasPoltrona());
    };
}

// Each tested type has its own category check in the data module, and the first refusal is
// returned. Types with no test here, such as "Militar" spelled otherwise or "Espaço mulher", give
// an empty text.
QString TipoRecusadoNaCategoria(const QString& Tipo, const QString& Categoria)
{
    using paginasPoltrona::Igual;
    if (Igual(Tipo, "Idoso") && DM->CategoriaNaoPermitidaIdosoGratuito(Categoria))
        return QStringLiteral("Idoso");
    if (Igual(Tipo, "Idoso parcial") && DM->CategoriaNaoPermitidaIdosoParcial(Categoria))
        return QStringLiteral("Idoso parcial");
    if (Igual(Tipo, "Deficiente") && DM->CategoriaNaoPermitidaPasse(Categoria))
        return QStringLiteral("Deficiente");
    if (Igual(Tipo, "Jovem") && DM->CategoriaNaoPermitidaJovemGratuito(Categoria))
        return QStringLiteral("Jovem");
    // One seat type, "Jovem", faces two checks. When both refuse, the free one above has already
    // answered "Jovem"; this text appears when the partial one alone refuses, and it is a name for
    // the message, not an entry of TiposPoltronaEspecial.
    if (Igual(Tipo, "Jovem") && DM->CategoriaNaoPermitidaJovemParcial(Categoria))
        return QStringLiteral("Jovem Parcial");
    if (Igual(Tipo, "Militar") && DM->CategoriaNaoPermitidaMilitar(Categoria))
        return QStringLiteral("Militar");
    return {};
}

// The limit itself is still allowed: with a limit of 2, a quantity of 2 gives false and 3 gives
// true.
bool QuantidadeExcedida(const QString& Tipo, int Quantidade)
{
    using paginasPoltrona::Igual;
    // Each word serves both as the type to match and as the end of the parameter's name, so
    // "idoso" reads "QtdPoltronaEspecialIdoso". "Idoso parcial" matches none of them and has no
    // limit here.
    for (const char* t : {"Jovem", "Idoso", "Deficiente"})
        if (Igual(Tipo, t)
            && Quantidade > GetParametro().AsInteger(QStringLiteral("QtdPoltronaEspecial") + QLatin1String(t)))
            return true;
    return false;
}
