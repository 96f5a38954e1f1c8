/*
 * Turns the rows of a statement's query into an in-memory list, and holds the period check, the
 * conversions to NULL for binding and the reading of the parameters statements depend on.
 * AbrirDemonstrativo runs the query and passes it to PreencherDemonstrativo, which copies it row
 * by row, so the list no longer needs the query afterwards. The parameter functions read the value
 * again on each call and keep nothing.
 */
#include "Demonstrativos.h"

#include "KyDBClient.h"
#include "KyQuery.h"
#include "uParametro.h"

#include <QDate>

void PreencherDemonstrativo(TKyZReadOnlyQuery& Consulta, const std::vector<TCampoDemonstrativo>& Campos,
                            TKyClientDataSet& Lista, const TCalculoDemonstrativo& Calcular)
{
    std::vector<TKyCampoMemoria> memoria;
    std::vector<const Field*> origem;
    for (const TCampoDemonstrativo& c : Campos) {
        memoria.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura, c.Opcoes, c.Formato});
        // With Calcular a missing field is allowed and stays as a null pointer, the mark for a
        // calculated column. Without it FieldByName is used, so that the loop below never reaches
        // an empty Calcular, whose call would throw.
        origem.push_back(Calcular ? Consulta.FindField(QLatin1String(c.Nome))
                                  : &Consulta.FieldByName(QLatin1String(c.Nome)));
    }
    std::vector<std::vector<Variant>> linhas;
    // A negative count turned into size_t would ask for an enormous reservation, so it is raised
    // to 0 first.
    linhas.reserve(std::size_t(std::max(0, Consulta.RecordCount())));
    for (Consulta.First(); !Consulta.Eof(); Consulta.Next()) {
        std::vector<Variant> l;
        l.reserve(Campos.size());
        for (std::size_t i = 0; i < Campos.size(); ++i) {
            if (!origem[i]) {
                // Called while the query stands on the current row, so Calcular may read the other
                // fields of that row.
                l.push_back(Calcular(Campos[i].Nome));
                continue;
            }
            const Field& f = *origem[i];
            // Tested before the conversions, which would otherwise lose the difference between
            // NULL and 0 or an empty text.
            if (f.IsNull()) {
                l.push_back(Variant::null());
                continue;
            }
            switch (Campos[i].Tipo) {
            // The size matters for texts: with Tamanho left at its default of 0 the text is cut to
            // nothing.
            case ftString: l.push_back(Variant(f.AsString().left(Campos[i].Tamanho))); break;
            case ftCurrency: l.push_back(Variant(f.AsCurrency())); break;
            case ftInteger: l.push_back(Variant(f.AsInteger())); break;
            case ftFloat: l.push_back(Variant(f.AsFloat())); break;
            default: l.push_back(Variant(f.AsDateTime())); break;
            }
        }
        linhas.push_back(std::move(l));
    }
    Lista.Close();
    Lista.Criar(memoria, std::move(linhas));
    Lista.First();
}

void AbrirDemonstrativo(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Valores,
                        const std::vector<TCampoDemonstrativo>& Campos, TKyClientDataSet& Lista)
{
    auto q = KyOpenQuery(Conexao, Sql, Valores);
    PreencherDemonstrativo(*q, Campos, Lista);
}

Variant DataOuNulo(const TDateTime& Data)
{
    // The time is dropped: 04/09/2017 14:30 is bound as 04/09/2017.
    return Data.isZero() ? Variant::null() : Variant(Data.datePart());
}

Variant TextoOuNulo(const QString& Texto)
{
    return Texto.trimmed().isEmpty() ? Variant::null() : Variant(Texto.trimmed());
}

TFalhaPeriodo VerificarPeriodoDemonstrativo(const TDateTime& Inicial, const TDateTime& Final, int LimiteDias)
{
    // A missing date on either side passes, so a caller that needs both must ask for them itself.
    if (Inicial.isZero() || Final.isZero())
        return {};
    const QDate de = Inicial.toQDate(), ate = Final.toQDate();
    if (ate < de)
        return {QStringLiteral("Período inválido.")};
    // Counts the days between the dates: with a limit of 31, 1 January to 1 February passes (31)
    // and 2 February is refused (32). A limit of 0 switches the test off.
    if (LimiteDias > 0 && de.daysTo(ate) > LimiteDias)
        return {QStringLiteral("O período não pode ser superior a %1 dias.").arg(LimiteDias)};
    return {};
}

QString CodigoAgenciaDigital(SqlConnection& Conexao)
{
    return TParametro(&Conexao).AsString(QLatin1String(SParametroAgenciaDigital)).trimmed();
}

TDateTime InicioHistoricoCompras(SqlConnection& Conexao)
{
    // Written as the database writes a date (2017-09-04), whatever the workstation's formats.
    const QString texto = TParametro(&Conexao).AsString(QLatin1String(SParametroInicioHistorico)).trimmed();
    return TDateTime::fromQDate(QDate::fromString(texto, Qt::ISODate));
}

int PlanoPagamentoDinheiro(SqlConnection& Conexao)
{
    return TParametro(&Conexao).AsInteger(QLatin1String(SParametroPlanoDinheiro));
}
