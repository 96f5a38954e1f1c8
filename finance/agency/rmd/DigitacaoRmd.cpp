/*
 * Turns typed RMD text into values, reads or deletes the rows of a typed RMD, and fills the
 * parameters of its two reports. The functions share no state: each works on the connection or
 * report its caller passes in. Only the delete depends on a transaction the caller has already
 * opened.
 */
#include "DigitacaoRmd.h"

#include "Exception.h"
#include "ImpressaoRmd.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlConnection.h"
#include "uRSClientZeos.h"

// The plus may stand anywhere, since only the digits are gathered: with first number 1000, "+9"
// and "9+" both give 1009, and "1+2" gives 1012. A lone "+" has no digits, which read as 0, and
// gives the first number itself.
QString FinalRmdTmp(const QString& Texto, qint64 Inicial)
{
    if (!Texto.contains(QLatin1Char('+')))
        return Texto;
    QString digitos;
    for (QChar c : Texto)
        if (c.isDigit())
            digitos += c;
    return QString::number(Inicial + digitos.toLongLong());
}

QString SituacaoRmdTmp(const QString& Texto, const QString& Rotulo)
{
    const QString t = Texto.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    if (t == QLatin1String("NORMAL") || t == QLatin1String("N") || t == QLatin1String("1"))
        return QStringLiteral("Normal");
    if (t == QLatin1String("CANCELADO") || t == QLatin1String("C") || t == QLatin1String("0"))
        return QStringLiteral("Cancelado");
    // No return follows, so this call has to leave by exception.
    RaiseErrorFmt(QStringLiteral("Valor inválido no campo '%s'"), {Rotulo});
}

// Both ends of a range count: 1000 to 1009 holds 1000 and 1009. Where ranges overlap, the lowest
// Id wins.
int ItemComPassagemRmdTmp(SqlConnection& Conexao, int RmdTmp_Id, const QString& Numero)
{
    bool ok = false;
    const qint64 n = Numero.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return KyScalar(Conexao,
                    QStringLiteral("SELECT Id FROM RMDTmpItem WHERE RMDTmp_Id = :Rmd AND :Numero BETWEEN Inicial"
                                   " AND Final ORDER BY Id LIMIT 1"),
                    {{"Rmd", RmdTmp_Id}, {"Numero", Variant(static_cast<long long>(n))}})
        .toInt();
}

// The left join keeps audit rows whose user is not in Usuarios, with a null name. Rows with equal
// date and time follow their Id. The caller owns the returned query.
std::unique_ptr<TKyZReadOnlyQuery> HistoricoRmdTmp(SqlConnection& Conexao, int RmdTmp_Id)
{
    return KyOpenQuery(Conexao,
                       QStringLiteral("SELECT Usuarios.Nome AS Usuario, h.Operacao, h.Atributo AS Campo,"
                                      " LEFT(h.Valor, 50) AS Valor, h.DataOperacao AS Data, h.HoraOperacao AS Hora"
                                      " FROM Historico.Historico h LEFT JOIN Usuarios ON Usuarios.IdUser = h.Usuario"
                                      " WHERE h.Entidade = 'RMDTmp' AND h.Chave = :Id"
                                      " ORDER BY h.DataOperacao, h.HoraOperacao, h.Id"),
                       {{"Id", RmdTmp_Id}});
}

void ExcluirItensRmdTmp(SqlConnection& Conexao, int RmdTmp_Id)
{
    // Read only for its row lock, which lasts until the caller's transaction ends; without a
    // transaction it would be gone before the delete runs.
    KyScalar(Conexao, QStringLiteral("SELECT Id FROM RMDTmp WHERE Id = :Rmd FOR UPDATE"), {{"Rmd", RmdTmp_Id}});
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM RMDTmpItem WHERE RMDTmp_Id = :Rmd"), {{"Rmd", RmdTmp_Id}});
}

void DefinirRelRmdTmp(TRSClientZeos& Relatorio, int RmdTmp_Id)
{
    Relatorio.setRelatorio(RelatorioRmdTmp);
    Relatorio.ParamByName("Id").setAsInteger(RmdTmp_Id);
}

void DefinirRelVariosRmdTmp(TRSClientZeos& Relatorio, const TRelRmd& Opcoes, bool MostrarTotal)
{
    Relatorio.setRelatorio(RelatorioVariosRmdTmp);
    for (auto [nome, data] : {std::pair{"DataInicial", Opcoes.DataInicial}, std::pair{"DataFinal", Opcoes.DataFinal}}) {
        Param& p = Relatorio.ParamByName(nome);
        if (data.isValid())
            p.setAsDate(TDateTime::fromQDate(data));
        else {
            // A missing date is sent as a null that still carries the date type.
            p.setDataType(ftDate);
            p.Clear();
        }
    }
    // A blank option leaves its parameter unassigned instead of setting it to empty text.
    if (!Opcoes.UF.trimmed().isEmpty())
        Relatorio.ParamByName("UF_Emitente").setAsString(Opcoes.UF.trimmed().toUpper());
    // With several flags set the first in this order wins, but EstadualFederal overrides them all,
    // Municipal included, and no line type is assigned.
    const char* tipo = Opcoes.Municipal  ? "Municipal"
                       : Opcoes.Estadual ? "Estadual"
                       : Opcoes.Federal  ? "Federal"
                                         : nullptr;
    if (tipo && !Opcoes.EstadualFederal)
        Relatorio.ParamByName("TipoLinha").setAsString(QString::fromLatin1(tipo));
    if (!Opcoes.Agencia.trimmed().isEmpty())
        Relatorio.ParamByName("Agencia_Codigo").setAsString(Opcoes.Agencia.trimmed());
    if (!Opcoes.Empresa.trimmed().isEmpty())
        Relatorio.ParamByName("Empresa_Codigo").setAsString(Opcoes.Empresa.trimmed());
    Relatorio.ParamByName("MostrarTotal").setAsInteger(MostrarTotal ? 1 : 0);
}
