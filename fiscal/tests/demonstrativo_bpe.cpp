// The BP-e statement over a fixture month of the store: the five emission-date queries and the
// boarding-date one in both views as a golden table, the checks, and the gap check.

#include "DemonstrativoBPe.h"
#include "KyDBClient.h"
#include "KyGolden.h"
#include "KyTestBPe.h"
#include "fiscal_apoio.h"

#include <QDateTime>

namespace fiscal {
namespace {

// Takes minutes but no seconds. A text in another form gives an invalid date and no error, so
// fixture dates have to keep to this pattern.
QDateTime dh(const char* texto)
{
    return QDateTime::fromString(QLatin1String(texto), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Builds the statement's data from two halves: Passagem writes the legacy ticket with its sale
// item and Documento the electronic document. They meet through the numeric code, which holds the
// sale item's id. Mes combines them into the month most tests read, Novembro gives the filter for
// it and Tabela turns a result into text. The XML export fixture further down inherits it all.
class DemonstrativoBPeTeste : public FiscalTeste {
protected:
    void SetUp() override
    {
        FiscalTeste::SetUp();
        // The states are written on top of the base rows, so a test that resets the database has
        // to repeat both steps.
        KyBPeGravarUFs(C());
    }

    // A legacy BP-e ticket from one section to another with its sale item (id = ticket id).
    static void Passagem(int id, const char* serie, const char* origem, const char* destino, const char* tipo = "01",
                         const char* autorizacao = "2026-11-03 10:00:00")
    {
        // The legacy columns are padded and the fixture has to match them: series 001 is stored
        // with two spaces in front, to five characters, ticket 1 as 0000000001, and the model with
        // spaces to ten.
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodOrig,"
                            " CodDes, Venda, TipoBilh, SitBilh) VALUES (:Id, '00001', '00001', '       BPE',"
                            " LPAD(:Serie, 5, ' '), LPAD(:Id, 10, '0'), '0001', :Origem, :Destino, '2026-11-03', :Tipo,"
                            " 'N')"),
             {{"Id", id},
              {"Serie", QString::fromLatin1(serie)},
              {"Origem", QString::fromLatin1(origem)},
              {"Destino", QString::fromLatin1(destino)},
              {"Tipo", QString::fromLatin1(tipo)}});
        Exec(QStringLiteral("INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, DataHoraAutorizacao, Protocolo)"
                            " VALUES (:Id, 1, :Id, :Autorizacao, 150260000000001)"),
             {{"Id", id}, {"Autorizacao", QString::fromLatin1(autorizacao)}});
    }

    static KyBPeGravado Documento(int numero, int serie, const char* situacao, const char* emissao,
                                  const char* embarque, int item, KyBPeDocumentoTeste d = {})
    {
        // The document comes in by value, so a caller can fill in fares, CST or a replacement
        // beforehand and reuse its own copy. The six fields set here override whatever that copy
        // held. The ids and key returned are what later documents and events link to.
        d.Numero = numero;
        d.Serie = serie;
        d.Situacao = QLatin1String(situacao);
        d.Emissao = dh(emissao);
        d.Embarque = dh(embarque);
        d.CodigoNumerico = item;
        return KyBPeGravarDocumento(C(), d);
    }

    // The fixture month (November 2026) and its neighbours.
    void Mes()
    {
        // Ticket ids and document numbers are separate: ticket 3 belongs to document 5, and ticket
        // 13, written at the end, to document 14. Ticket 10 is the one of type 02, and tickets 11
        // and 12 belong to series 002.
        Passagem(1, "001", "0001", "0003"); // PR to SC
        Passagem(2, "001", "0001", "0002"); // PR to PR, CST 20
        Passagem(3, "001", "0001", "0002");
        Passagem(4, "001", "0001", "0002");
        Passagem(5, "001", "0001", "0002");
        Passagem(6, "001", "0001", "0002");
        Passagem(7, "001", "0001", "0003");
        Passagem(8, "001", "0001", "0002");
        Passagem(9, "001", "0001", "0002");
        Passagem(10, "001", "0001", "0002", "02");
        Passagem(11, "002", "0001", "0002");
        Passagem(12, "002", "0001", "0002");
        Documento(1, 1, "AUTORIZADO", "2026-11-03 10:00", "2026-11-04 08:00", 1);
        // Brings a toll, a discount with its description and a tax base below the fare into the
        // month, and gives the CST 20 filter a row to find.
        KyBPeDocumentoTeste cst20;
        cst20.Tarifa = 10000;
        cst20.Pedagio = 500;
        cst20.Desconto = 1000;
        cst20.CST = QStringLiteral("20");
        cst20.BaseCalculo = 6000;
        cst20.TipoDesconto = QStringLiteral("01");
        cst20.DescricaoDesconto = QStringLiteral("Tarifa promocional");
        Documento(2, 1, "AUTORIZADO", "2026-11-03 11:00", "2026-11-05 08:00", 2, cst20);
        // Number 5 follows 2 here. Number 3 is taken below by a document of October, and 4 is left
        // unused in series 1 although series 2 has one, which the gap check depends on.
        Documento(5, 1, "NAO_EMBARQUE", "2026-11-04 09:00", "2026-11-04 20:00", 3);
        // The replaced document is written first, because the one that replaces it needs its id
        // and its key.
        const KyBPeGravado d = Documento(6, 1, "SUBSTITUIDO", "2026-11-05 09:00", "2026-11-06 08:00", 4);
        KyBPeDocumentoTeste sub;
        sub.Substituido_Id = d.BPe_Id;
        sub.TipoSubstituicao = QStringLiteral("REMARCACAO");
        sub.ChaveSubstituida = d.Chave;
        Documento(7, 1, "AUTORIZADO", "2026-11-06 09:00", "2026-11-07 08:00", 5, sub);
        // Replaced in November, emitted in October: the replaced one comes in as "Fora do mês".
        KyBPeDocumentoTeste outubro;
        outubro.Tarifa = 4000;
        const KyBPeGravado f = Documento(3, 1, "SUBSTITUIDO", "2026-10-20 09:00", "2026-10-25 08:00", 6, outubro);
        KyBPeDocumentoTeste sub2;
        sub2.Substituido_Id = f.BPe_Id;
        sub2.TipoSubstituicao = QStringLiteral("REMARCACAO");
        sub2.ChaveSubstituida = f.Chave;
        Documento(8, 1, "AUTORIZADO", "2026-11-10 09:00", "2026-11-11 08:00", 7, sub2);
        // Cancelled in its month, with a rejected emission retry the value must not double for.
        KyBPeDocumentoTeste recusa;
        recusa.EmissoesRecusadas = 1;
        const KyBPeGravado h = Documento(9, 1, "CANCELADO", "2026-11-12 09:00", "2026-11-20 08:00", 8, recusa);
        // This cancellation falls in the month of its emission, 12 and 13 November. The next two
        // are cancelled in November as well, but their documents were emitted in another month or
        // year, so the two situations can be told apart.
        KyBPeGravarEvento(C(), h.ChaveAcesso_Id, QStringLiteral("EVENTO_CANCELAMENTO"), 1, 135, dh("2026-11-13 10:00"),
                          QStringLiteral("CANCELAMENTO"));
        // Cancelled in November, emitted in October; and one of November a year before.
        const KyBPeGravado i = Documento(10, 1, "CANCELADO", "2026-10-28 09:00", "2026-12-01 08:00", 9);
        KyBPeGravarEvento(C(), i.ChaveAcesso_Id, QStringLiteral("EVENTO_CANCELAMENTO"), 1, 135, dh("2026-11-02 10:00"),
                          QStringLiteral("CANCELAMENTO"));
        // November of 2025 has the same month number as the period, so a comparison by month
        // alone, without the year, would wrongly take this document as cancelled in its own month.
        const KyBPeGravado j = Documento(11, 1, "CANCELADO", "2025-11-15 09:00", "2025-11-30 08:00", 10);
        KyBPeGravarEvento(C(), j.ChaveAcesso_Id, QStringLiteral("EVENTO_CANCELAMENTO"), 1, 135, dh("2026-11-14 10:00"),
                          QStringLiteral("CANCELAMENTO"));
        // The second series interleaves with the first.
        Documento(1, 2, "AUTORIZADO", "2026-11-04 10:00", "2026-11-05 10:00", 11);
        Documento(4, 2, "AUTORIZADO", "2026-11-07 10:00", "2026-11-08 10:00", 12);
        // The jump from 9 to 14 in series 1 leaves the gap that the number check must report; 10
        // and 11 exist, but as cancellations from outside the month.
        Passagem(13, "001", "0001", "0002");
        Documento(14, 1, "AUTORIZADO", "2026-11-20 10:00", "2026-11-21 10:00", 13);
    }

    static TParametrosDemoBPe Novembro(TPeriodoBPe periodo = TPeriodoBPe::Emissao, bool sintetico = false)
    {
        // Every other criterion stays empty and so filters nothing. Tests take the returned value
        // and set on it the one filter they are about.
        return {.Periodo = periodo,
                .Sintetico = sintetico,
                .DataInicial = TDateTime::fromDate(2026, 11, 1),
                .DataFinal = TDateTime::fromDate(2026, 11, 30)};
    }

    // The view's columns of every row, tab-separated, under a heading.
    static QByteArray Tabela(const char* titulo, const TParametrosDemoBPe& p)
    {
        // The columns come from the view's own list, so a column added, removed or moved there
        // changes the golden text. CFOP and the access key are added at the end, and the display
        // texts pin the formatting along with the values.
        auto r = CarregarDemoBPe(C(), p);
        QStringList campos = DemoBPeCamposVisiveis(p.Sintetico);
        campos << QStringLiteral("CFOP") << QStringLiteral("BPe_ChaveAcesso");
        QString t = QString::fromUtf8(titulo) + QLatin1Char('\n') + campos.join(QLatin1Char('\t')) + QLatin1Char('\n');
        for (r->First(); !r->Eof(); r->Next()) {
            QStringList l;
            for (const QString& c : campos)
                l << r->FieldByName(c).DisplayText();
            t += l.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
        return t.toUtf8() + '\n';
    }
};

TEST_F(DemonstrativoBPeTeste, MesNasDuasVisoesEPeriodos)
{
    // Four tables cross the two views with the two kinds of period and two more apply a filter.
    // They are joined into one golden file under their titles, so the order of these calls is part
    // of what is compared.
    Mes();
    QByteArray saida = Tabela("Emissão, analítico", Novembro());
    saida += Tabela("Emissão, sintético", Novembro(TPeriodoBPe::Emissao, true));
    saida += Tabela("Embarque, analítico", Novembro(TPeriodoBPe::Embarque));
    saida += Tabela("Embarque, sintético", Novembro(TPeriodoBPe::Embarque, true));
    TParametrosDemoBPe filtro = Novembro();
    filtro.CST = QStringLiteral("20");
    saida += Tabela("CST 20", filtro);
    // Starts again from the plain month, otherwise the CST of the previous table would still
    // narrow this one.
    filtro = Novembro();
    filtro.TiposBilhete = {QStringLiteral("02")};
    saida += Tabela("Tipo de bilhete 02", filtro);
    ExpectGolden(saida, QStringLiteral("fiscal/tests/golden/demonstrativo_bpe.txt"));
}

// The messages whose kept values differ from those read from their XML and reply now, as the
// statement once read them.
int ValoresDivergentes()
{
    struct TValor {
        const char* Coluna;
        const char* Caminho;
        char Tipo; // t text, v amount, d date
    };
    // Pairs each kept column with the XPath it is read from and the way it is converted. A column
    // kept in the database but not listed here is not compared. Paths that begin with two slashes
    // find the tag at any depth, while the others name its exact place.
    static const TValor valores[] = {{"Numero", "/BPe/infBPe/ide/nBP", 't'},
                                     {"Serie", "/BPe/infBPe/ide/serie", 't'},
                                     {"CST", "//CST", 't'},
                                     {"ValorBPe", "/BPe/infBPe/infValorBPe/vBP", 'v'},
                                     {"ValorDesconto", "/BPe/infBPe/infValorBPe/vDesconto", 'v'},
                                     {"ValorPago", "/BPe/infBPe/infValorBPe/vPgto", 'v'},
                                     {"ValorBaseCalculo", "//vBC", 'v'},
                                     {"ICMSPercentual", "//pICMS", 'v'},
                                     {"ICMSValor", "//vICMS", 'v'},
                                     {"ValorTarifa", "/BPe/infBPe/infValorBPe/Comp[tpComp=\"01\"]/vComp", 'v'},
                                     {"ValorPedagio", "/BPe/infBPe/infValorBPe/Comp[tpComp=\"02\"]/vComp", 'v'},
                                     {"ValorTaxaEmbarque", "/BPe/infBPe/infValorBPe/Comp[tpComp=\"03\"]/vComp", 'v'},
                                     {"ValorSeguro", "/BPe/infBPe/infValorBPe/Comp[tpComp=\"04\"]/vComp", 'v'},
                                     {"ValorOutros", "/BPe/infBPe/infValorBPe/Comp[tpComp=\"99\"]/vComp", 'v'},
                                     {"UFEmitente", "/BPe/infBPe/emit/enderEmit/UF", 't'},
                                     {"LocOrigCodigo", "/BPe/infBPe/infPassagem/cLocOrig", 't'},
                                     {"LocOrigNome", "/BPe/infBPe/infPassagem/xLocOrig", 't'},
                                     {"LocDestCodigo", "/BPe/infBPe/infPassagem/cLocDest", 't'},
                                     {"LocDestNome", "/BPe/infBPe/infPassagem/xLocDest", 't'},
                                     {"TipoDesconto", "/BPe/infBPe/infValorBPe/tpDesconto", 't'},
                                     {"DescricaoDesconto", "/BPe/infBPe/infValorBPe/xDesconto", 't'},
                                     {"ChaveSubstituido", "/BPe/infBPe/infBPeSub/chBPe", 't'},
                                     {"DataEmissao", "/BPe/infBPe/ide/dhEmi", 'd'},
                                     {"DataEmbarque", "/BPe/infBPe/infPassagem/dhEmb", 'd'}};
    // Compared as texts, byte for byte: compared as dates, the NULL dates of a message without
    // them did not match.
    const auto igual = [](const QString& coluna, const QString& esperado) {
        // The equals sign put before a value keeps an empty text apart from NULL: empty becomes
        // "=", while NULL becomes "NULO", which no real value can equal because each begins with
        // the sign. The comparison therefore gives true or false and not NULL, even when both
        // sides are missing.
        return QStringLiteral("BINARY IFNULL(CONCAT('=', V.%1), 'NULO') = BINARY IFNULL(CONCAT('=', %2), 'NULO')")
            .arg(coluna, esperado);
    };
    // The receipt date is the one value read from the service's reply instead of the message, so
    // it stands outside the table. Its first ten characters are the date without the time.
    QStringList iguais{igual(QStringLiteral("DataRecebimento"),
                             QStringLiteral("DATE(LEFT(ExtractValue(T.RetornoWebservice, '//dhRecbto'), 10))"))};
    for (const TValor& v : valores) {
        const QString lido = QStringLiteral("ExtractValue(T.Mensagem, '%1')").arg(QLatin1String(v.Caminho));
        // Texts are compared as read and dates by their first ten characters. For an amount, an
        // absent tag reads as an empty text, which NULLIF turns into NULL and COALESCE into 0; a
        // number followed by letters, such as 1a, is cast to 1.
        const QString esperado = v.Tipo == 't' ? lido
                                 : v.Tipo == 'd'
                                     ? QStringLiteral("DATE(LEFT(%1, 10))").arg(lido)
                                     : QStringLiteral("COALESCE(CAST(NULLIF(%1, '') AS DECIMAL(10,3)), 0)").arg(lido);
        iguais << igual(QLatin1String(v.Coluna), esperado);
    }
    // The left join keeps messages that have no row of kept values, and those count as differing
    // too. A result of 0 thus says both that no row is missing and that no column disagrees.
    return KyScalar(C(), QStringLiteral("SELECT COUNT(*) FROM BPe.Transacao AS T LEFT JOIN BPe.TransacaoValores AS V"
                                        " ON V.Transacao_Id = T.Id WHERE V.Transacao_Id IS NULL OR NOT (%1)")
                             .arg(iguais.join(QStringLiteral(" AND "))))
        .toInt();
}

// The values the statement reads are kept per message as it is written, changed and deleted; a
// malformed message or value is kept as reading it gives it, and its writer gets no error.
TEST_F(DemonstrativoBPeTeste, ValoresGuardadosSeguemAsMensagens)
{
    Mes();
    const auto contar = [](const char* sql) { return KyScalar(C(), QLatin1String(sql)).toInt(); };
    // Agreement over an empty table would prove nothing, so the month must first have left more
    // than ten kept rows with a number.
    ASSERT_GT(contar("SELECT COUNT(*) FROM BPe.TransacaoValores WHERE Numero <> ''"), 10);
    EXPECT_EQ(ValoresDivergentes(), 0);
    // One update touches a text, an amount and a date together: a number 1 becomes 71, the tax
    // base gets a 1 in front and the reply's year moves to 2027. The kept values have to follow
    // both the message and the reply.
    Exec(QStringLiteral("UPDATE BPe.Transacao SET Mensagem = REPLACE(REPLACE(Mensagem, '<nBP>', '<nBP>7'),"
                        " '<vBC>', '<vBC>1'), RetornoWebservice = REPLACE(RetornoWebservice, '2026-', '2027-')"
                        " WHERE Id = (SELECT MIN(Id) FROM BPe.Transacao WHERE Tipo = 'BPE')"));
    EXPECT_EQ(ValoresDivergentes(), 0);
    // Taken before the malformed rows go in: the count is the base for the sums below, and the
    // highest id confines the delete to rows added by this test.
    const int antes = contar("SELECT COUNT(*) FROM BPe.TransacaoValores");
    const int ultima = contar("SELECT MAX(Id) FROM BPe.Transacao");
    // Three kinds of bad input go in at once: XML cut short without a reply, well-formed XML with
    // an unreadable date and amount and a reply date of just a year, and no message at all. Each
    // still gets its row of kept values, hence the three more.
    Exec(QStringLiteral("INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, DataHoraRegistro, Mensagem,"
                        " RetornoWebservice) VALUES (1, 'BPE', 1, '2026-11-03 10:00', '<BPe><infBPe>', NULL),"
                        " (1, 'BPE', 1, '2026-11-03 10:00', '<BPe><infBPe><ide><nBP>12</nBP><dhEmi>x</dhEmi></ide>"
                        "<infValorBPe><vBP>1a</vBP></infValorBPe></infBPe></BPe>', '<r><dhRecbto>2026</dhRecbto></r>'),"
                        " (1, 'BPE', 1, '2026-11-03 10:00', NULL, NULL)"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM BPe.TransacaoValores"), antes + 3);
    // One unreadable value does not spoil its neighbours: the number 12 is kept although the date
    // beside it is x, and the amount 1a is kept as 1.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM BPe.TransacaoValores WHERE Numero = '12' AND ValorBPe = 1"), 1);
    EXPECT_EQ(ValoresDivergentes(), 0);
    // Removes the cut-short message and the empty one and leaves the middle one, so one row more
    // than before remains.
    Exec(QStringLiteral("DELETE FROM BPe.Transacao WHERE Id > :Ultima AND (Mensagem IS NULL OR Mensagem ="
                        " '<BPe><infBPe>')"),
         {{"Ultima", ultima}});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM BPe.TransacaoValores"), antes + 1);
    // Looks for kept values whose message is gone; the count above would miss one row left behind
    // if another had been lost.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM BPe.TransacaoValores AS V WHERE NOT EXISTS"
                     " (SELECT 1 FROM BPe.Transacao AS T WHERE T.Id = V.Transacao_Id)"),
              0);
    // Worked out again from the messages, the kept values stay as they are.
    Exec(QStringLiteral("CALL BPe.Proc_AtualizarTransacaoValores(NULL)"));
    EXPECT_EQ(ValoresDivergentes(), 0);
}

TEST_F(DemonstrativoBPeTeste, FiltrosDeEmissorEChave)
{
    Mes();
    struct Caso {
        const char* nome;
        TParametrosDemoBPe p;
        int linhas;
    };
    TParametrosDemoBPe cnpj = Novembro();
    cnpj.CNPJ = QStringLiteral("11222333000181");
    TParametrosDemoBPe outro = Novembro();
    outro.CNPJ = QStringLiteral("45997418000153");
    // The tickets leave from sections in Paraná, yet PR finds nothing, because in this query the
    // state is the issuer's and not the one of boarding.
    TParametrosDemoBPe uf = Novembro();
    uf.UFSigla = QStringLiteral("PR");
    // Passagem writes agency 0001 on its tickets, so 0002 must find none.
    TParametrosDemoBPe agencia = Novembro();
    agencia.Agencia_Codigo = QStringLiteral("0002");
    TParametrosDemoBPe divergencia = Novembro();
    divergencia.Divergencias = true;
    // The unfiltered count is the measure for the issuer's own CNPJ, which must leave out no row.
    // The differences filter keeps 11 of the month's 13.
    const int todas = CarregarDemoBPe(C(), Novembro())->RecordCount();
    const Caso casos[] = {
        {"CNPJ do emissor", cnpj, todas}, {"outro CNPJ", outro, 0},          {"UF de outro emissor", uf, 0},
        {"outra agência", agencia, 0},    {"divergências", divergencia, 11},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CarregarDemoBPe(C(), c.p)->RecordCount(), c.linhas) << c.nome;

    // A key alone finds its document without dates.
    const QString chave =
        KyScalar(C(), QStringLiteral("SELECT BPe.ChaveAcessoMontar(MIN(Id)) FROM BPe.ChaveAcesso")).toString();
    // The key is put together from the lowest id and looked up again, and has to lead back to that
    // same id.
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT BPe.ChaveAcessoBuscar('PRODUCAO', :C)"), {{"C", chave}}).toInt(),
              KyScalar(C(), QStringLiteral("SELECT MIN(Id) FROM BPe.ChaveAcesso")).toInt());
    TParametrosDemoBPe porChave{.ChaveAcesso = chave};
    // The check returns a fault or nothing, so false means accepted. Missing dates are otherwise
    // refused, as the test after this one shows, and a key is what lifts that demand.
    EXPECT_FALSE(ConferirDemoBPe(porChave));
    auto r = CarregarDemoBPe(C(), porChave);
    ASSERT_EQ(r->RecordCount(), 1);
    EXPECT_EQ(r->FieldByName(QStringLiteral("BPe_ChaveAcesso")).AsString(), chave);
}

TEST_F(DemonstrativoBPeTeste, Conferencias)
{
    struct Caso {
        TParametrosDemoBPe p;
        const char* campo;
        const char* mensagem;
    };
    const TDateTime d1 = TDateTime::fromDate(2026, 11, 1), d2 = TDateTime::fromDate(2026, 11, 30);
    // Each case has one fault, so the field and message reported can come from that fault alone.
    // The CNPJ ends in 80 where the valid one, accepted at the end, ends in 81.
    const Caso casos[] = {
        {{.DataFinal = d2}, "DataInicial", "O campo 'Data inicial' não pode ficar em branco."},
        {{.DataInicial = d1}, "DataFinal", "O campo 'Data final' não pode ficar em branco."},
        {{.DataInicial = d2, .DataFinal = d1}, "DataInicial", "Período inválido."},
        {{.DataInicial = d1, .DataFinal = d2, .CNPJ = QStringLiteral("11222333000180")},
         "CNPJ",
         "Número de CNPJ inválido: 11222333000180"},
    };
    for (const Caso& c : casos) {
        const auto f = ConferirDemoBPe(c.p);
        // Stops here when no fault came back, since the next lines read through the returned
        // value.
        ASSERT_TRUE(f) << c.mensagem;
        EXPECT_EQ(f->Campo, QLatin1String(c.campo));
        EXPECT_EQ(f->Mensagem, QString::fromUtf8(c.mensagem));
    }
    EXPECT_FALSE(ConferirDemoBPe({.DataInicial = d1, .DataFinal = d2, .CNPJ = QStringLiteral("11222333000181")}));
}

TEST_F(DemonstrativoBPeTeste, NumerosNaoUtilizados)
{
    Mes();
    auto r = CarregarDemoBPe(C(), Novembro());
    // Series 001 holds 1, 2, 3 (replaced, of October), 5 to 9 and 14; 10 and 11, cancelled out of
    // their month, are passed over. Series 002 (1 and 4) interleaves with it, so each change of
    // series starts over: the 4 missing from series 001 is not seen, the 10 to 13 are.
    EXPECT_EQ(ConsultarNumerosDemoBPe(*r, Novembro()), QStringLiteral("Números não utilizados: 10 até 13 série 001\r"));
    // The number check has walked the dataset, so the cursor is set explicitly before reading. The
    // number shows ten digits, filled with zeros.
    r->First();
    EXPECT_EQ(r->FieldByName(QStringLiteral("BPe_Numero")).AsString(), QStringLiteral("0000000001"));

    // Empties the database for a second, gapless situation. The base rows and the states go with
    // the reset, so both are written again before the tickets. With 1 and 2 in sequence the check
    // answers with its other sentence.
    KyTestDb::instance().reset();
    FiscalTeste::SetUp();
    KyBPeGravarUFs(C());
    Passagem(1, "001", "0001", "0002");
    Passagem(2, "001", "0001", "0002");
    Documento(1, 1, "AUTORIZADO", "2026-11-03 10:00", "2026-11-04 08:00", 1);
    Documento(2, 1, "AUTORIZADO", "2026-11-03 11:00", "2026-11-04 08:00", 2);
    auto seguidos = CarregarDemoBPe(C(), Novembro());
    EXPECT_EQ(ConsultarNumerosDemoBPe(*seguidos, Novembro()), QStringLiteral("Todos os números foram utilizados."));
}

} // namespace
} // namespace fiscal

#include "KyDBGridFooter.h"
#include "KyExtCtrls.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uRelDemoBPe.h"

namespace fiscal {
namespace {

TEST_F(DemonstrativoBPeTeste, TelaAnaliticaComNumerosEConferencias)
{
    Mes();
    TFRelDemoBPe* form = ExibirRelDemoBPe();
    form->edtDataInicial->setDate(TDateTime::fromDate(2026, 11, 1));
    form->edtDataFinal->setDate(TDateTime::fromDate(2026, 11, 30));
    // A CNPJ typed with punctuation is checked as it is left, and an invalid one refused.
    form->edtCNPJ->setText(QStringLiteral("11.222.333/0001-80"));
    // The message quotes the number stripped of its punctuation, while a valid one is written back
    // into the field with the punctuation added.
    EXPECT_EQ(Erro([form] { form->VerificarCNPJ(); }), QStringLiteral("Número de CNPJ inválido: 11222333000180"));
    form->edtCNPJ->setText(QStringLiteral("11222333000181"));
    form->VerificarCNPJ();
    EXPECT_EQ(form->edtCNPJ->Text(), QStringLiteral("11.222.333/0001-81"));

    // The wizard is taken through the ticket type page on its way to the result, with no type
    // entered, so the result is not narrowed by type.
    form->Assistente->setActivePage(form->pagTipoBilhete);
    form->Assistente->setActivePage(form->pagResultado);
    ASSERT_EQ(form->Assistente->activePage(), form->pagResultado);
    // The 13 rows are the ten documents emitted in November, the one of October replaced in it,
    // and the two cancelled in it but emitted before.
    EXPECT_EQ(form->Resultado()->RecordCount(), 13);
    EXPECT_EQ(form->grdResultadoRodape->Text(QStringLiteral("BPe_Numero")), QStringLiteral("Qtd 13"));
    EXPECT_TRUE(form->navResultadoConsultarNumeros->isEnabled());
    // The collector has to exist before the click, as the answer arrives in a message box and not
    // as a return value.
    kyforms::Mensagens caixas;
    form->navResultadoConsultarNumeros->Click();
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Números não utilizados: 10 até 13 série 001\r")});

    // A typed ticket type outside the table is refused; a period of nothing stays on its page.
    form->Assistente->setActivePage(form->pagTipoBilhete);
    // The refused code was typed into a row just appended. Cancel drops that unfinished row, so it
    // does not go along as a ticket type when the page changes.
    form->cdsTipoBilhete->Append();
    EXPECT_EQ(
        Erro([form] { form->cdsTipoBilhete->FieldByName(QStringLiteral("Codigo")).setText(QStringLiteral("7")); }),
        QStringLiteral("Tipo de bilhete não cadastrado ou indisponivel: 07"));
    form->cdsTipoBilhete->Cancel();
    form->Assistente->setActivePage(form->pagMestre);
    // January has no documents. The load runs while the page is changing, so its error keeps the
    // wizard on the page it was leaving.
    form->edtDataInicial->setDate(TDateTime::fromDate(2026, 1, 1));
    form->edtDataFinal->setDate(TDateTime::fromDate(2026, 1, 31));
    EXPECT_EQ(Erro([form] { form->Assistente->setActivePage(form->pagResultado); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    // Item 0 groups the same 13 documents into six rows. A row no longer stands for one number
    // there, and the button of the number check is off.
    form->rgpTipoVisualizacao->setItemIndex(0);
    form->edtDataInicial->setDate(TDateTime::fromDate(2026, 11, 1));
    form->edtDataFinal->setDate(TDateTime::fromDate(2026, 11, 30));
    form->Assistente->setActivePage(form->pagResultado);
    EXPECT_EQ(form->Resultado()->RecordCount(), 6);
    EXPECT_FALSE(form->navResultadoConsultarNumeros->isEnabled());
}

} // namespace
} // namespace fiscal

#include "Exception.h"
#include "ExportacaoXmlBPe.h"
#include "KyFileSizeLimit.h"

#include <QDirIterator>
#include <QTemporaryDir>

namespace fiscal {
namespace {

// Every folder and file under the root, sorted, each file followed by its bytes.
QByteArray Arvore(const QString& Raiz)
{
    // Paths are kept relative to the root, because a temporary folder has another name on each
    // run, and sorted, because the iterator promises no order. The root is expected without a
    // slash at its end, as one character more than its length is cut off.
    QStringList caminhos;
    QDirIterator it(Raiz, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        caminhos << it.next().mid(Raiz.size() + 1);
    caminhos.sort();
    QByteArray saida;
    for (const QString& c : caminhos) {
        QFile f(Raiz + QLatin1Char('/') + c);
        saida += c.toUtf8() + '\n';
        // A folder adds just its name, so an empty one is still seen in the comparison. Files are
        // opened without text mode, which keeps their line ends as they are on disk.
        if (QFileInfo(f).isFile() && f.open(QIODevice::ReadOnly))
            saida += f.readAll() + "\n\n";
    }
    return saida;
}

// Inherits the fixture month and adds the parameters of the export. Here the state is a required
// field, and MS is the one whose files are found in folder 50.
class ExportacaoXmlBPeTeste : public DemonstrativoBPeTeste {
protected:
    static TParametrosXmlBPe Parametros(const QString& pasta, TPeriodoBPe periodo = TPeriodoBPe::Emissao)
    {
        return {.Periodo = periodo,
                .DataInicial = TDateTime::fromDate(2026, 11, 1),
                .DataFinal = TDateTime::fromDate(2026, 11, 30),
                .CNPJ = QStringLiteral("11222333000181"),
                .UFSigla = QStringLiteral("MS"),
                .Pasta = pasta};
    }
};

TEST_F(ExportacaoXmlBPeTeste, ArvorePorEmissaoEPorEmbarque)
{
    Mes();
    QTemporaryDir pasta;
    const TResultadoXmlBPe r = ExportarXmlBPe(C(), Parametros(pasta.path()));
    // An empty list says that no document was skipped; the test of key digits below shows one that
    // is.
    EXPECT_TRUE(r.Ignorados.isEmpty());
    QByteArray saida = "Emissão\n" + Arvore(pasta.path());
    // Written twice into the same folder: the same tree.
    ExportarXmlBPe(C(), Parametros(pasta.path()));
    EXPECT_EQ("Emissão\n" + Arvore(pasta.path()), saida);
    // The export by boarding date gets its own folder, otherwise the files of the first export
    // would be mixed into its tree.
    QTemporaryDir embarque;
    ExportarXmlBPe(C(), Parametros(embarque.path(), TPeriodoBPe::Embarque));
    saida += "Embarque\n" + Arvore(embarque.path());
    ExpectGolden(saida, QStringLiteral("fiscal/tests/golden/xml_bpe.txt"));

    // The signed text is written as stored, accents and all.
    const QString chave =
        KyScalar(C(), QStringLiteral("SELECT Chave FROM BPe.ChaveAcesso WHERE Numero = 1 AND Serie = 1")).toString();
    QFile f(pasta.path() + QStringLiteral("/11222333000181/50/AUTORIZADO/") + chave + QStringLiteral(".xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The cast to binary brings the stored bytes back without a change of character set, so the
    // comparison is byte for byte. Any conversion or reformatting would alter the signed text.
    EXPECT_EQ(bytes, KyScalar(C(),
                              QStringLiteral("SELECT CAST(Mensagem AS BINARY) FROM BPe.Transacao WHERE Tipo = 'BPE'"
                                             " AND ChaveAcesso_Id = (SELECT Id FROM BPe.ChaveAcesso WHERE Chave = :C)"),
                              {{"C", chave}})
                         .toBytes());
    EXPECT_TRUE(bytes.contains("VIAÇÃO PANTANAL"));
    // No carriage return may appear, which would be the trace of line ends translated on writing.
    EXPECT_FALSE(bytes.contains('\r'));
}

// A disk that takes only part of a file, over a tree written before: the export is refused in words
// and every earlier copy stands whole, none cut and none removed, with nothing left beside them.
TEST_F(ExportacaoXmlBPeTeste, DiscoQueRecebeSoParteDeixaAsCopiasAnteriores)
{
    Mes();
    QTemporaryDir pasta;
    // Writes the earlier copies that the failing exports below must leave as they are.
    ExportarXmlBPe(C(), Parametros(pasta.path()));
    const auto antes = KyFilesIn(pasta.path());
    ASSERT_FALSE(antes.empty());
    qsizetype maior = 0;
    for (const auto& [nome, bytes] : antes)
        maior = std::max(maior, bytes.size());
    // A limit cuts a write short only where a file is larger than it, so the tree must hold at
    // least one file of more than 1000 bytes for the loop to mean something.
    ASSERT_GT(maior, 1000);
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        QString erro;
        {
            KyFileSizeLimit limitado(limite);
            erro = Erro([&] { ExportarXmlBPe(C(), Parametros(pasta.path())); }).value_or(QString());
        }
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1/").arg(pasta.path())))
            << erro.toStdString();
        // The number of bytes is written the Brazilian way, with a dot between thousands, so a
        // limit of 4096 would read 4.096.
        EXPECT_TRUE(erro.contains(QStringLiteral(": o arquivo passou do tamanho que o disco ou a cota do usuário aceita"
                                                 " (o disco recebeu %1 de ")
                                      .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(limite))))
            << erro.toStdString();
        EXPECT_EQ(KyFilesIn(pasta.path()), antes);
    }
}

TEST_F(ExportacaoXmlBPeTeste, NomesDoArmazemSoComoDigitos)
{
    KyBPeDocumentoTeste semZero;
    // Thirteen digits, as a CNPJ looks once its leading zero is lost. The search below gives all
    // fourteen and must still find it, while the folder is named by the digits as stored.
    semZero.CNPJ = QStringLiteral("1222333000128");
    semZero.Emissao = dh("2026-11-03 10:00");
    semZero.Embarque = dh("2026-11-04 10:00");
    KyBPeGravarDocumento(C(), semZero);
    KyBPeDocumentoTeste letra = semZero;
    letra.Numero = 2;
    // The letter ends up in the access key, which is the file's name. A key that is not made of
    // digits is not written but returned in the list of skipped ones.
    letra.DigitoVerificador = QStringLiteral("X");
    KyBPeGravarDocumento(C(), letra);
    QTemporaryDir pasta;
    TParametrosXmlBPe p = Parametros(pasta.path());
    p.CNPJ = QStringLiteral("01222333000128");
    const TResultadoXmlBPe r = ExportarXmlBPe(C(), p);
    // No cancellation in the period: the emission step alone runs.
    EXPECT_EQ(r.Arquivos, 1);
    ASSERT_EQ(r.Ignorados.size(), 1);
    EXPECT_TRUE(r.Ignorados.first().endsWith(QStringLiteral("X")));
    EXPECT_EQ(QDir(pasta.path() + QStringLiteral("/1222333000128/50/AUTORIZADO")).entryList(QDir::Files).size(), 1);

    // Nothing in either step, a cancel, and the checks.
    p.DataInicial = p.DataFinal = TDateTime::fromDate(2026, 12, 1);
    EXPECT_EQ(Erro([&] { ExportarXmlBPe(C(), p); }), QStringLiteral("Nenhum registro disponível para esta operação."));
    // The start goes back to November so that there is something to export. The progress callback
    // then returns false, which ends the export with EAbort and not with a message of its own.
    p.DataInicial = TDateTime::fromDate(2026, 11, 1);
    EXPECT_THROW(ExportarXmlBPe(C(), p, [](const QString&, int, int) { return false; }), EAbort);
    p.DataInicial = TDateTime::fromDate(2026, 12, 2);
    EXPECT_EQ(ConferirXmlBPe(p)->Mensagem, QStringLiteral("Período inválido."));
    // The period is made valid again before the state is cleared, so the blank state is the one
    // fault left. Next the CNPJ is made wrong with the state still blank, and the CNPJ is what
    // gets reported, so it is checked first.
    p.DataInicial = TDateTime::fromDate(2026, 11, 1);
    p.UFSigla.clear();
    EXPECT_EQ(ConferirXmlBPe(p)->Mensagem, QStringLiteral("O campo 'UF' não pode ficar em branco."));
    p.CNPJ = QStringLiteral("01222333000129");
    EXPECT_EQ(ConferirXmlBPe(p)->Campo, QStringLiteral("CNPJ"));
}

} // namespace
} // namespace fiscal

#include "uBPeGerarXML.h"

namespace fiscal {
namespace {

TEST_F(ExportacaoXmlBPeTeste, TelaGerarXmlConfereAntesDaPasta)
{
    TFBPeGerarXML* form = ExibirBPeGerarXML();
    // By emission date the state is Mato Grosso do Sul and cannot change; by boarding date it is chosen.
    EXPECT_EQ(form->cbxUF->Text(), QStringLiteral("MS - MATO GROSSO DO SUL"));
    EXPECT_FALSE(form->cbxUF->isEnabled());
    form->rgpTipoPeriodo->setItemIndex(1);
    // The change handler is called directly after the index is set, so the test does not depend on
    // the setter raising it.
    form->TipoPeriodoChange();
    EXPECT_EQ(form->cbxUF->Text(), QString());
    EXPECT_TRUE(form->cbxUF->isEnabled());
    // The faults come one at a time and in a fixed order: a blank CNPJ hides the blank state, and
    // a reversed period, tried at the end with the state still blank, is reported ahead of it.
    EXPECT_EQ(Erro([form] { form->Gerar(); }), QStringLiteral("O campo 'CNPJ' não pode ficar em branco."));
    form->edtCNPJ->setText(QStringLiteral("11222333000181"));
    form->VerificarCNPJ();
    EXPECT_EQ(Erro([form] { form->Gerar(); }), QStringLiteral("O campo 'UF' não pode ficar em branco."));
    form->edtDataInicial->setDate(TDateTime::fromDate(2026, 12, 2));
    form->edtDataFinal->setDate(TDateTime::fromDate(2026, 12, 1));
    EXPECT_EQ(Erro([form] { form->Gerar(); }), QStringLiteral("Período inválido."));
}

} // namespace
} // namespace fiscal

#include "RejeicoesBPe.h"

namespace fiscal {
namespace {

TEST_F(DemonstrativoBPeTeste, RejeicoesMaisNovasPrimeiro)
{
    Passagem(1, "001", "0001", "0002");
    const KyBPeGravado a = Documento(1, 1, "AUTORIZADO", "2026-11-03 10:00", "2026-11-04 08:00", 1);
    KyBPeDocumentoTeste semItem;
    // No sale item has the id 77, so this document has no ticket behind it and its rejections must
    // appear with the ticket fields empty.
    semItem.CodigoNumerico = 77;
    semItem.Numero = 2;
    semItem.Emissao = dh("2026-11-03 10:00");
    const KyBPeGravado b = KyBPeGravarDocumento(C(), semItem);
    const QString ev = QStringLiteral("EVENTO_CANCELAMENTO");
    // The same event is refused twice with the same code on two days, and both have to be listed,
    // not merged into one.
    KyBPeGravarEvento(C(), a.ChaveAcesso_Id, ev, 0, 220, dh("2026-11-05 10:00"));
    KyBPeGravarEvento(C(), a.ChaveAcesso_Id, ev, 0, 220, dh("2026-11-06 10:00"));
    KyBPeGravarEvento(C(), a.ChaveAcesso_Id, ev, 1, 135, dh("2026-11-07 10:00"), QStringLiteral("CANCELAMENTO"));
    KyBPeGravarEvento(C(), b.ChaveAcesso_Id, QStringLiteral("EVENTO_NAO_EMBARQUE"), 0, 999, dh("2026-11-08 10:00"));
    KyBPeGravarEvento(C(), b.ChaveAcesso_Id, QStringLiteral("BPE"), 0, 221, dh("2026-11-08 11:00"));
    // One day after the period, to check its upper end. The three rows expected are thus the two
    // refusals with 220 and the one with 999.
    KyBPeGravarEvento(C(), b.ChaveAcesso_Id, ev, 0, 636, dh("2026-12-01 10:00"));
    auto r = CarregarRejeicoesBPe(C(), TDateTime::fromDate(2026, 11, 1), TDateTime::fromDate(2026, 11, 30));
    // The emission retry and the registered event are not rejections; each rejection is a row.
    ASSERT_EQ(r->RecordCount(), 3);
    r->First();
    // Code 999 was recorded last within the period, on the 8th, so it comes first. It has no
    // description of its own and gets the general text.
    EXPECT_EQ(r->FieldByName(QStringLiteral("Rejeicao_Codigo")).AsInteger(), 999);
    EXPECT_EQ(r->FieldByName(QStringLiteral("Rejeicao_Descricao")).AsString(),
              QStringLiteral("Rejeição não cadastrada. Verifique as mensagens de erro do MOC"));
    EXPECT_TRUE(r->FieldByName(QStringLiteral("BPePassagem_Numero")).IsNull()) << "no sale item";
    r->Next();
    EXPECT_EQ(r->FieldByName(QStringLiteral("Rejeicao_Descricao")).AsString(), DescricaoRejeicaoBPe(220));
    EXPECT_EQ(r->FieldByName(QStringLiteral("BPePassagem_Numero")).AsString(), QStringLiteral("0000000001"));
    // The model is stored with spaces in front and comes out trimmed.
    EXPECT_EQ(r->FieldByName(QStringLiteral("BPePassagem_Modelo")).AsString(), QStringLiteral("BPE"));
    // The December rejection is not in the result, so the description of its code is asked for
    // directly.
    EXPECT_EQ(DescricaoRejeicaoBPe(636), QStringLiteral("O número sequencial do evento é maior que o permitido"));
}

} // namespace
} // namespace fiscal

#include "AntecipadoBPe.h"
#include "uDemoBPeAntecipado.h"

namespace fiscal {
namespace {

TEST_F(DemonstrativoBPeTeste, AntecipadosPelaHoraDoDia)
{
    struct Caso {
        int id;
        const char* emissao;
        const char* embarque;
        bool listado;
    };
    // An emission at 08:59 for a boarding at 09:00 is listed, and one at 09:00 exactly is not.
    // Case 5 has the earlier time of day but was emitted the day after boarding, so the dates
    // still count there.
    const Caso casos[] = {
        {1, "2026-11-03 08:59", "2026-11-03 09:00", true},
        {2, "2026-11-03 09:00", "2026-11-03 09:00", false},
        // The time of day decides even across days.
        {3, "2026-11-03 10:00", "2026-11-04 09:00", false},
        {4, "2026-11-03 08:00", "2026-11-05 09:00", true},
        {5, "2026-11-06 08:00", "2026-11-05 09:00", false},
    };
    // The voucher that the tickets are linked to. Its status is E, and it is given id 100 to stay
    // clear of the ticket ids used below.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, SitBilh) VALUES"
                        " (100, '00001', '   VOUCHER', '  900', '0000000100', 'E')"));
    for (const Caso& c : casos) {
        Passagem(c.id, "001", "0001", "0003");
        KyBPeDocumentoTeste d;
        d.Numero = c.id;
        d.CodigoNumerico = c.id;
        d.Emissao = dh(c.emissao);
        d.Embarque = dh(c.embarque);
        const KyBPeGravado g = KyBPeGravarDocumento(C(), d);
        // The key exists only once the document is written, so the sale item gets it afterwards.
        Exec(QStringLiteral("UPDATE qbx.VendaItemBPe SET ChaveAcesso = :C WHERE Id = :Id"),
             {{"C", g.Chave}, {"Id", c.id}});
        Exec(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                            " VALUES (100, :Id, 10)"),
             {{"Id", c.id}});
    }
    // Without an issued voucher's link, or with a series of other than three characters: not listed.
    Passagem(6, "01", "0001", "0003");
    Exec(QStringLiteral(
        "INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) VALUES (100, 6, 10)"));
    auto r = CarregarAntecipadoBPe(C(), {});
    QStringList bilhetes;
    for (r->First(); !r->Eof(); r->Next())
        bilhetes << r->FieldByName(QStringLiteral("Bilhete")).AsString();
    // Cases 4 and 1 are the two that qualify, and the order in which they come is part of the
    // check.
    EXPECT_EQ(bilhetes, (QStringList{"0000000004", "0000000001"}));
    r->First();
    EXPECT_EQ(r->FieldByName(QStringLiteral("Linha_Tipo")).AsString(), QStringLiteral("Federal"));
    EXPECT_EQ(r->FieldByName(QStringLiteral("Itinerario")).AsString(),
              QStringLiteral("RODOVIARIA CURITIBA x RODOVIARIA JOINVILLE"));
    // No payment was written for these tickets, so the amount paid is zero.
    EXPECT_EQ(r->FieldByName(QStringLiteral("ValorPago")).AsCurrency(), Currency());
    // With an agency typed the list has no effect.
    EXPECT_EQ(CarregarAntecipadoBPe(C(), {.Agencia_Codigo = QStringLiteral("0001"), .Agencias = {2}})->RecordCount(),
              2);
    // The tickets were sold by agency 0001, so a list holding just agency 2 finds none once no
    // agency is typed.
    EXPECT_EQ(CarregarAntecipadoBPe(C(), {.Agencias = {2}})->RecordCount(), 0);
    EXPECT_EQ(CarregarAntecipadoBPe(C(), {.UF = QStringLiteral("PR")})->RecordCount(), 2);

    // The screen: an agency typed into the list, the sale period of the tickets.
    TFDemoBPeAntecipado* form = ExibirDemoBPeAntecipado();
    form->edtDataInicial->setDate(TDateTime::fromDate(2026, 11, 1));
    form->edtDataFinal->setDate(TDateTime::fromDate(2026, 11, 30));
    form->Assistente->setActivePage(form->pagAgencias);
    // The refused code leaves the appended row open, so the valid code typed next goes into that
    // same row. 99 was looked up as 0099, and 1 stands for agency 0001, which sold both tickets.
    form->cdsAgencia->Append();
    EXPECT_EQ(Erro([form] { form->cdsAgencia->FieldByName(QStringLiteral("Codigo")).setText(QStringLiteral("99")); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0099"));
    form->cdsAgencia->FieldByName(QStringLiteral("Codigo")).setText(QStringLiteral("1"));
    form->Assistente->setActivePage(form->pagResultado);
    // Both tickets have the sale date 3 November that Passagem writes, inside the period typed
    // above, so the screen shows the same two as the direct query.
    ASSERT_EQ(form->Resultado()->RecordCount(), 2);
    EXPECT_EQ(form->grdResultadoRodape->Text(QStringLiteral("Bilhete")), QStringLiteral("QTD 2"));
}

} // namespace
} // namespace fiscal
