/*
 * Turns the tickets recorded for one agency in a period into text records and puts them on disk,
 * in two steps that share nothing but the bytes. ConteudoArquivoPassagens queries and formats
 * everything in memory and returns the content with its record count; GravarArquivoPassagens takes
 * that content and replaces the file. A caller can therefore look at Registros, which is 0 when no
 * ticket matches, before the disk is touched.
 */
#include "ArquivoPassagens.h"

#include "KyCodePage.h"
#include "KyQuery.h"
#include "OsFile.h"
#include "SqlConnection.h"

#include <QDir>
#include <QStringList>

namespace arquivoPassagens {

// Four digits on the 24-hour clock without a colon: 08:05 becomes "0805".
QString Hhmm(TDateTime Hora)
{
    return Hora.toQDateTime().time().toString(QStringLiteral("hhmm"));
}

// A name may hold the separator or a line end, which would break its record in two.
QString SemSeparador(QString Texto)
{
    for (QChar& c : Texto)
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return Texto;
}

} // namespace arquivoPassagens

using namespace arquivoPassagens;

QByteArray ConteudoArquivoPassagens(SqlConnection& Conexao, const TArquivoPassagens& Param, int& Registros)
{
    // COALESCE keeps a ticket whose SitBilh is null: a bare NULL <> 'C' is not true in SQL and
    // would drop the row.
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT CodLin, HorInic, Viagem, HorPart, Bilhete, Modelo, Serie, Poltrona,"
                       " TipoBilh, NomePass, CodEmb, Desemb FROM RoDaz.MVDQA50"
                       " WHERE CodAgExt = :Agencia AND Venda BETWEEN :De AND :Ate"
                       " AND COALESCE(SitBilh, '') <> 'C' AND TRIM(Modelo) <> 'RESERVA'"
                       " AND Viagem IS NOT NULL"
                       " AND TipoBilh IN ('01', '02', '03', '07', '11', '12', '13') ORDER BY Id"),
        {{"Agencia", Param.Agencia}, {"De", Param.DataInicial.datePart()}, {"Ate", Param.DataFinal.datePart()}});
    QString texto;
    Registros = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString modelo = q->FieldAt(5).AsString();
        // Decides two fields at once: a nominal ticket gives "N" and the passenger's name, another
        // gives "S" and an empty field, so the record keeps its twelve fields.
        const bool nominal = modelo == QLatin1String("CORTESIA") || q->FieldAt(8).AsString() == QLatin1String("11");
        const QString desemb = q->FieldAt(11).AsString();
        // The destination is tested first, so a ticket with the agency at both ends gets "D".
        const QString parada = desemb == Param.Agencia                      ? QStringLiteral("D")
                               : q->FieldAt(10).AsString() == Param.Agencia ? QStringLiteral("E")
                                                                            : QString();
        texto += QStringList{Param.CodigoEmpresa,
                             q->FieldAt(0).AsString(),
                             Hhmm(q->FieldAt(1).AsDateTime()),
                             q->FieldAt(2).AsDateTime().toQDate().toString(QStringLiteral("ddMMyyyy")),
                             Hhmm(q->FieldAt(3).AsDateTime()),
                             q->FieldAt(4).AsString(),
                             modelo.trimmed(),
                             q->FieldAt(6).AsString().trimmed(),
                             q->FieldAt(7).AsString(),
                             nominal ? QStringLiteral("N") : QStringLiteral("S"),
                             nominal ? SemSeparador(q->FieldAt(9).AsString().trimmed()) : QString(),
                             parada}
                     .join(QLatin1Char(';'))
                 + QStringLiteral("\r\n");
        ++Registros;
    }
    return StringToWin1252(texto);
}

bool GravarArquivoPassagens(const QByteArray& Conteudo, const QString& Pasta, QString& Erro)
{
    OsSaveFile f(QDir(Pasta).filePath(SArquivoPassagens));
    // The three steps stop at the first failure. A short write counts as one, and the reason is
    // taken before cancelWriting.
    if (!f.open(QIODevice::WriteOnly) || f.write(Conteudo) != Conteudo.size() || !f.commit()) {
        Erro = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}
