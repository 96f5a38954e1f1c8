/*
 * Composes a BP-e test document and writes it to the BPe schema through the caller's connection.
 * The key text is built first, from the document's parts; the message, the key row and the
 * document row then follow from that key. KyBPeGravarDocumento inserts in the order the rows refer
 * to each other, carrying each new id into the next statement. The small helpers give amounts and
 * moments one form for the XML and moments another for SQL. KyBPeGravarEvento adds later
 * transactions to a key already stored, so it needs the ChaveAcesso_Id returned for the document.
 */
#include "KyTestBPe.h"

#include "SqlConnection.h"

#include <QStringList>

namespace {

// Cents become text by integer arithmetic: 123405 gives "1234.05". The ICMS rate passes through
// here too, 1700 giving "17.00".
QString dinheiro(std::int64_t centavos)
{
    // The sign is kept apart because the division would lose it: -5 / 100 is 0, yet the result
    // must be "-0.05".
    const QString sinal = centavos < 0 ? QStringLiteral("-") : QString();
    const std::int64_t a = centavos < 0 ? -centavos : centavos;
    return sinal + QString::number(a / 100) + QLatin1Char('.')
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The offset is appended as text; the clock reading of d is not converted to it. An invalid moment
// gives an empty text, so its element is written empty.
QString momento(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("-04:00") : QString();
}

// The result carries its own quotes, or is a bare NULL, so it goes into a statement as it is and
// must not be quoted again.
QString sqlMomento(const QDateTime& d)
{
    return d.isValid() ? QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'')
                       : QStringLiteral("NULL");
}

// Only the value is escaped; the name is written as given and must be a valid tag.
QString elemento(const char* nome, const QString& valor)
{
    const QString n = QLatin1String(nome);
    return QLatin1Char('<') + n + QLatin1Char('>') + valor.toHtmlEscaped() + QStringLiteral("</") + n
           + QLatin1Char('>');
}

// Modulo 11 over the 43 digits, weights 2 to 9 from the right; 0 or 1 left give 0.
QString digito(const QString& chave43)
{
    int soma = 0, peso = 2;
    for (int i = chave43.size() - 1; i >= 0; --i) {
        // A key with anything but digits still gets a check digit, "0", instead of stopping the
        // fixture.
        if (!chave43.at(i).isDigit())
            return QStringLiteral("0");
        soma += chave43.at(i).digitValue() * peso;
        // The ninth digit from the right starts again at weight 2.
        peso = peso == 9 ? 2 : peso + 1;
    }
    // A remainder of 3 gives 8; remainders 0 and 1 would give 11 and 10, which do not fit in one
    // digit.
    const int resto = soma % 11;
    return QString::number(resto < 2 ? 0 : 11 - resto);
}

QString semDigito(const KyBPeDocumentoTeste& D)
{
    // The widths add up to 43: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8. Padding never cuts, so a longer
    // value, or an invalid Emissao, changes the length and shifts what KyBPeXml reads by position.
    return D.IBGEUF.rightJustified(2, QLatin1Char('0')) + D.Emissao.toString(QStringLiteral("yyMM"))
           + D.CNPJ.rightJustified(14, QLatin1Char('0')) + QStringLiteral("63")
           + QString::number(D.Serie).rightJustified(3, QLatin1Char('0'))
           + QString::number(D.Numero).rightJustified(9, QLatin1Char('0')) + QStringLiteral("1")
           + QString::number(D.CodigoNumerico).rightJustified(8, QLatin1Char('0'));
}

// The id is read on the same connection right after the insert; another insert in between would
// change it.
int inserir(SqlConnection& c, const QString& sql)
{
    c.ExecuteDirect(sql);
    return int(c.LastInsertId());
}

} // namespace

void KyBPeGravarUFs(SqlConnection& Conexao)
{
    // IGNORE lets a fixture call this again: a row that repeats a unique key is skipped instead of
    // failing the statement.
    Conexao.ExecuteDirect(QStringLiteral(
        "INSERT IGNORE INTO BPe.UF (CodigoIBGE, Sigla) VALUES ('12','AC'),('27','AL'),('16','AP'),('13','AM'),"
        "('29','BA'),('23','CE'),('53','DF'),('32','ES'),('52','GO'),('21','MA'),('51','MT'),('50','MS'),"
        "('31','MG'),('15','PA'),('25','PB'),('41','PR'),('26','PE'),('22','PI'),('33','RJ'),('24','RN'),"
        "('43','RS'),('11','RO'),('14','RR'),('42','SC'),('35','SP'),('28','SE'),('17','TO')"));
}

// A given DigitoVerificador is used unchecked, so a test can compose a key whose digit does not
// match.
QString KyBPeChave(const KyBPeDocumentoTeste& D)
{
    const QString base = semDigito(D);
    return base + (D.DigitoVerificador.isEmpty() ? digito(base) : D.DigitoVerificador);
}

QString KyBPeXml(const KyBPeDocumentoTeste& D, const QString& Chave)
{
    // A given message is returned untouched: neither the key nor the other fields are put into it.
    if (!D.Mensagem.isEmpty())
        return D.Mensagem;
    const std::int64_t total = D.Tarifa + D.Pedagio + D.TaxaEmbarque + D.Seguro + D.Outros;
    const std::int64_t pago = total - D.Desconto;
    // Any negative BaseCalculo means the amount paid; 0 is a real base and stays 0.
    const std::int64_t base = D.BaseCalculo < 0 ? pago : D.BaseCalculo;
    // The rate is in hundredths of a per cent, hence the 10000, and the 5000 rounds to the nearest
    // cent: 9999 at 1700 is 1699.83, stored as 1700.
    const std::int64_t icms = (base * D.AliquotaICMS + 5000) / 10000;
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                               "<BPe xmlns=\"http://www.portalfiscal.inf.br/bpe\"><infBPe versao=\"1.00\" Id=\"BPe")
                + Chave + QStringLiteral("\">");
    // cBP is cut from the key at offset 35, after the 34 digits up to the number and the single
    // "1", so it keeps its leading zeros.
    x += QStringLiteral("<ide>") + elemento("cUF", D.IBGEUF) + elemento("tpAmb", QStringLiteral("1"))
         + elemento("mod", QStringLiteral("63")) + elemento("serie", QString::number(D.Serie))
         + elemento("nBP", QString::number(D.Numero)) + elemento("cBP", Chave.mid(35, 8))
         + elemento("cDV", Chave.right(1)) + elemento("dhEmi", momento(D.Emissao)) + QStringLiteral("</ide>");
    x += QStringLiteral("<emit>") + elemento("CNPJ", D.CNPJ.rightJustified(14, QLatin1Char('0')))
         + elemento("xNome", D.NomeEmitente) + QStringLiteral("<enderEmit>") + elemento("UF", D.UFEmitente)
         + QStringLiteral("</enderEmit></emit>");
    if (!D.ChaveSubstituida.isEmpty())
        x += QStringLiteral("<infBPeSub>") + elemento("chBPe", D.ChaveSubstituida)
             + elemento("tpSub", QStringLiteral("1")) + QStringLiteral("</infBPeSub>");
    x += QStringLiteral("<infPassagem>") + elemento("cLocOrig", D.LocOrigCodigo) + elemento("xLocOrig", D.LocOrigNome)
         + elemento("cLocDest", D.LocDestCodigo) + elemento("xLocDest", D.LocDestNome)
         + elemento("dhEmb", momento(D.Embarque)) + QStringLiteral("</infPassagem>");
    x += QStringLiteral("<infValorBPe>") + elemento("vBP", dinheiro(total))
         + elemento("vDesconto", dinheiro(D.Desconto)) + elemento("vPgto", dinheiro(pago))
         + elemento("vTroco", QStringLiteral("0.00"));
    // TipoDesconto decides for both elements: a description without a type is not written, while
    // vDesconto is written either way.
    if (!D.TipoDesconto.isEmpty())
        x += elemento("tpDesconto", D.TipoDesconto) + elemento("xDesconto", D.DescricaoDesconto);
    const std::pair<const char*, std::int64_t> componentes[] = {
        {"01", D.Tarifa}, {"02", D.Pedagio}, {"03", D.TaxaEmbarque}, {"04", D.Seguro}, {"99", D.Outros}};
    // The fare's component is written even at zero; the others only when they have a value.
    for (const auto& [tipo, valor] : componentes)
        if (valor != 0 || QLatin1String(tipo) == QLatin1String("01"))
            x += QStringLiteral("<Comp>") + elemento("tpComp", QLatin1String(tipo)) + elemento("vComp", dinheiro(valor))
                 + QStringLiteral("</Comp>");
    x += QStringLiteral("</infValorBPe>");
    // The CST names its own group: "00" gives ICMS00.
    const QString grupo = QStringLiteral("ICMS") + D.CST;
    x += QStringLiteral("<imp><ICMS><") + grupo + QLatin1Char('>') + elemento("CST", D.CST)
         + elemento("vBC", dinheiro(base)) + elemento("pICMS", dinheiro(D.AliquotaICMS))
         + elemento("vICMS", dinheiro(icms)) + QStringLiteral("</") + grupo + QStringLiteral("></ICMS></imp>");
    x += QStringLiteral("</infBPe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignatureValue>")
         + QStringLiteral("c2lnbmVk") + QStringLiteral("</SignatureValue></Signature></BPe>");
    return x;
}

// No transaction is opened here: if a statement fails, the rows before it are undone only if the
// caller has a transaction to roll back.
KyBPeGravado KyBPeGravarDocumento(SqlConnection& Conexao, const KyBPeDocumentoTeste& D)
{
    KyBPeGravado r;
    r.Chave = KyBPeChave(D);
    const QString dv = r.Chave.right(1);
    // The CNPJ is stored as given, while the key text pads it to 14 digits, so the two differ when
    // leading zeros were left out.
    r.ChaveAcesso_Id = inserir(
        Conexao,
        QStringLiteral("INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico,"
                       " DigitoVerificador) VALUES (%1, %2, %3, %4, %5, %6, %7)")
            .arg(Conexao.QuotedString(D.IBGEUF), Conexao.QuotedString(D.Emissao.toString(QStringLiteral("yyMM"))),
                 Conexao.QuotedString(D.CNPJ), QString::number(D.Serie), QString::number(D.Numero),
                 QString::number(D.CodigoNumerico), Conexao.QuotedString(dv)));
    const QDateTime recebido = D.Recebimento.isValid() ? D.Recebimento : D.Emissao;
    const QString retorno = QStringLiteral("<retBPe><infProt><cStat>100</cStat><dhRecbto>") + momento(recebido)
                            + QStringLiteral("</dhRecbto><nProt>150260000000001</nProt></infProt></retBPe>");
    const QString xml = KyBPeXml(D, r.Chave);
    // The refused attempts carry the same message as the accepted one but no reply, and go in
    // before it. Their ids are not returned.
    for (int i = 0; i < D.EmissoesRecusadas; ++i)
        inserir(Conexao, QStringLiteral("INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus,"
                                        " DataHoraRegistro, Mensagem) VALUES (%1, 'BPE', 0, 999, %2, %3)")
                             .arg(QString::number(r.ChaveAcesso_Id), sqlMomento(D.Emissao), Conexao.QuotedString(xml)));
    // All values go in one arg call, which replaces the markers in a single pass: a "%1" inside
    // the message stays text.
    r.Transacao_Id =
        inserir(Conexao, QStringLiteral(
                             "INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro,"
                             " Mensagem, RetornoWebservice) VALUES (%1, 'BPE', 1, 100, %2, %3, %4)")
                             .arg(QString::number(r.ChaveAcesso_Id), sqlMomento(D.Emissao), Conexao.QuotedString(xml),
                                  Conexao.QuotedString(retorno)));
    // The document row points at the accepted transaction, so it comes last. A Substituido_Id of 0
    // and an empty TipoSubstituicao become NULL.
    r.BPe_Id =
        inserir(Conexao, QStringLiteral("INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao,"
                                        " DataHoraEmbarque, BPESubstituido_Id, TipoSubstituicao)"
                                        " VALUES (%1, %2, %3, %4, %5, %6, %7)")
                             .arg(QString::number(r.ChaveAcesso_Id), QString::number(r.Transacao_Id),
                                  Conexao.QuotedString(D.Situacao), sqlMomento(D.Emissao), sqlMomento(D.Embarque),
                                  D.Substituido_Id ? QString::number(D.Substituido_Id) : QStringLiteral("NULL"),
                                  D.TipoSubstituicao.isEmpty() ? QStringLiteral("NULL")
                                                               : Conexao.QuotedString(D.TipoSubstituicao)));
    return r;
}

int KyBPeGravarEvento(SqlConnection& Conexao, int ChaveAcesso_Id, const QString& TipoTransacao, int Sucesso,
                      int CodigoStatus, const QDateTime& Registro, const QString& TipoEvento)
{
    const int t =
        inserir(Conexao, QStringLiteral("INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus,"
                                        " DataHoraRegistro, Mensagem, RetornoWebservice)"
                                        " VALUES (%1, %2, %3, %4, %5, '<eventoBPe/>', '<retEventoBPe/>')")
                             .arg(QString::number(ChaveAcesso_Id), Conexao.QuotedString(TipoTransacao),
                                  QString::number(Sucesso), QString::number(CodigoStatus), sqlMomento(Registro)));
    // The event row depends on TipoEvento alone, not on Sucesso: a refused event gets one too if a
    // type is passed.
    if (!TipoEvento.isEmpty())
        inserir(Conexao,
                QStringLiteral("INSERT INTO BPe.Evento (ChaveAcesso_Id, Transacao_Id, TipoEvento, DataHoraRegistro)"
                               " VALUES (%1, %2, %3, %4)")
                    .arg(QString::number(ChaveAcesso_Id), QString::number(t), Conexao.QuotedString(TipoEvento),
                         sqlMomento(Registro)));
    return t;
}
