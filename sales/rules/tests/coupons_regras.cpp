// The coupons without a screen, on the database: the generator's batch (one transaction, codes
// drawn again when taken, nothing left by a failure), its e-mail and the recipients it refuses, the
// cancellation, the agency quotas, the confirmation's code, the unique code of non-agency coupons,
// the query's rows and totals, and the tickets that used a coupon.

#include "Formats.h"
#include "KyDBClient.h"
#include "SqlConnection.h"

#include "cupons_apoio.h"

#include <QRegularExpression>

namespace {

using namespace cuponsApoio;

// Inputs for the generator that leave nothing to chance: a batch whose values are fixed apart from
// its quantity, and a draw that hands out known codes.
class CuponsRegras : public CuponsTeste {
protected:
    // The tests compare these values as stored or printed: Hoje becomes the start of validity,
    // DataExpiracao both its end and the expiry, and 15 and 20 appear as 15.0000 and 20.0000 in
    // the table and as 15,00% and 20,00 in the e-mail. The initializers must keep the field order
    // of TGeracaoCupons.
    static TGeracaoCupons Geracao(int Quantidade)
    {
        return {.Emissor = 2,
                .VendaEmAberto = true,
                .Percentual = Currency(15),
                .DescontoLimitado = Currency(20),
                .Quantidade = Quantidade,
                .Hoje = TDateTime::fromDate(2030, 2, 1),
                .DataExpiracao = TDateTime::fromDate(2030, 3, 3),
                .Seccionamento_Id = kAgencia,
                .Usuario_Id = kUsuario};
    }
    // Draws the codes of the list in turn.
    static std::function<QString()> Sorteio(QStringList codigos)
    {
        // A std::function can be copied, so the queue sits behind a shared pointer and all copies
        // take from the same list. takeFirst needs a non-empty list: give one code for each
        // expected draw, repeats included.
        auto fila = std::make_shared<QStringList>(std::move(codigos));
        return [fila] { return fila->takeFirst(); };
    }
};

TEST_F(CuponsRegras, LoteGeradoConfirmadoComCodigosDistintos)
{
    int passos = 0;
    // The callback runs once per coupon, and the codes come back in the order of the inserted
    // rows, which the ORDER BY Id comparison below relies on. No draw is passed, so the generator
    // uses its own.
    const QStringList codigos = GerarCupons(C(), Geracao(5), [&] { ++passos; });
    EXPECT_EQ(passos, 5);
    ASSERT_EQ(codigos.size(), 5);
    const QRegularExpression forma(QStringLiteral("^[0-9A-F]{6}$"));
    for (const QString& c : codigos)
        EXPECT_TRUE(forma.match(c).hasMatch()) << c.toStdString();
    EXPECT_EQ(QSet<QString>(codigos.begin(), codigos.end()).size(), 5);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Cupom FROM CupomDesconto ORDER BY Id")), codigos.join(QLatin1Char('|')));
    // DISTINCT folds the five rows into one line only if they agree in each listed column. The
    // registration time is compared with the database's current date, not with Hoje, which lies in
    // 2030.
    EXPECT_EQ(Lista(QStringLiteral(
                  "SELECT DISTINCT CONCAT_WS('|', Seccionamento_Id, Usuario_Id, Emissor, Tipo, DataVigenciaInicial,"
                  " DataVigenciaFinal, DataExpiracao, Percentagem, Observacao, Confirmado, VendaEmAberto,"
                  " DescontoMaximoPermitido, DATE(DataHoraRegistro) = CURRENT_DATE) FROM CupomDesconto")),
              QStringLiteral("9734|9730|2|0|2030-02-01|2030-03-03|2030-03-03|15.0000|Gerador Tramela|1|1|20.0000|1"));
    // The coupons are stored confirmed, yet the generator adds no situation row.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CupomDescontoSituacao")), 0);

    // The secure draw's own codes have the same form.
    EXPECT_TRUE(forma.match(SortearCodigoCupom()).hasMatch());
}

TEST_F(CuponsRegras, CodigosTomadosSaoSorteadosDeNovo)
{
    // An agency coupon, whose code other agency coupons may share, still blocks that code for the
    // batch.
    Cupom({.Emissor = 1, .Cupom = QStringLiteral("AAAAAA")});
    // AAAAAA is stored and BBBBBB drawn twice: both drawn again, in their places.
    const QStringList codigos = GerarCupons(C(), Geracao(2), {},
                                            Sorteio({QStringLiteral("AAAAAA"), QStringLiteral("BBBBBB"),
                                                     QStringLiteral("BBBBBB"), QStringLiteral("CCCCCC")}));
    // The order shows that the whole batch is drawn before it is checked. First come AAAAAA and
    // BBBBBB; the first place is taken and drawn again as BBBBBB, which now repeats the second
    // place, so it is drawn once more as CCCCCC. Replacing each code as it was drawn would give
    // BBBBBB, CCCCCC.
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("CCCCCC"), QStringLiteral("BBBBBB")}));
    EXPECT_EQ(Lista(QStringLiteral("SELECT Cupom FROM CupomDesconto ORDER BY Cupom")),
              QStringLiteral("AAAAAA|BBBBBB|CCCCCC"));
}

TEST_F(CuponsRegras, FalhaNoLoteNaoDeixaCupom)
{
    // A cancel of the progress half-way, and a code the table refuses at the insert.
    int passos = 0;
    // The callback throws at its third call of four, so the batch stops with earlier steps already
    // done. Erro reports EAbort as "(abort)".
    EXPECT_EQ(Erro([&] {
                  GerarCupons(C(), Geracao(4), [&] {
                      if (++passos == 3)
                          throw EAbort();
                  });
              }),
              QStringLiteral("(abort)"));
    // Two good codes precede one of 40 characters, so the batch is not refused for its first code.
    // Only the presence of an error is checked, not its wording.
    EXPECT_EQ(Erro([&] {
                  GerarCupons(
                      C(), Geracao(3), {},
                      Sorteio({QStringLiteral("111111"), QStringLiteral("222222"), QString(40, QLatin1Char('9'))}));
              }).has_value(),
              true);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CupomDesconto")), 0);
    // A failure must also end the transaction, or later statements on this connection would run
    // inside it.
    EXPECT_FALSE(C().InTransaction());

    // The value checks, in the dialog's order, and a quantity of 0 writing nothing.
    TGeracaoCupons g = Geracao(1);
    g.DescontoLimitado = Currency(0);
    g.Percentual = Currency(0);
    // Both values are 0 here and the limit's message comes, so the limit is checked first. With
    // the limit at 1, the percentage still at 0 is reported.
    EXPECT_EQ(Erro([&] { GerarCupons(C(), g); }), SMsgCupomGeradorDescontoLimitado);
    g.DescontoLimitado = Currency(1);
    EXPECT_EQ(Erro([&] { GerarCupons(C(), g); }), SMsgCupomGeradorPercentual);
    EXPECT_TRUE(GerarCupons(C(), Geracao(0)).isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CupomDesconto")), 0);
}

TEST_F(CuponsRegras, EmailDoLote)
{
    const TGeracaoCupons g = Geracao(2);
    const TDateTime agora = TDateTime::fromDateTime(2030, 2, 1, 14, 5, 0);
    const QString mensagem = MensagemEmailCupons(
        g, {QStringLiteral("0A1B2C"), QStringLiteral("FFEE01")},
        {QStringLiteral("9734"), QStringLiteral("ZZ AGENCIA"), QStringLiteral("123"), QStringLiteral("ZZ FUNC")},
        agora);
    // QString::arg replaces only a percent sign followed by a digit, so the ones after "Desconto"
    // and "15,00" stay in the text. The dates go through DateTimeToStr and DateToStr, so the
    // expectation follows whatever format those use.
    const QString esperada = QStringLiteral("Cupom de desconto gerado pelo Tramela \r\n\r\n"
                                            "Seccionamento.: 9734 - ZZ AGENCIA\r\n"
                                            "Usuário.......: 123 - ZZ FUNC\r\n"
                                            "Data e hora...: %1\r\n"
                                            "Data expiração: %2\r\n"
                                            "Desconto %....: 15,00%\r\n"
                                            "Limite em R$..: 20,00\r\n"
                                            "Venda aberto..? SIM\r\n"
                                            "\r\n"
                                            "CUPOM: 0A1B2C\r\n"
                                            "CUPOM: FFEE01\r\n")
                                 .arg(DateTimeToStr(agora), DateToStr(g.DataExpiracao));
    EXPECT_EQ(mensagem, esperada);

    const int id = EnfileirarEmailCupons(C(), QStringLiteral("sac@operador.com.br"),
                                         QStringLiteral("gerente@operador.com.br"), mensagem);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Remetente, Destinatario, Assunto, TipoMensagem)"
                                   " FROM EnviarEmail WHERE Id = :Id"),
                    {{"Id", id}}),
              QStringLiteral("sac@operador.com.br|gerente@operador.com.br|Gerador de cupom Tramela|html"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT Mensagem FROM EnviarEmail WHERE Id = :Id"), {{"Id", id}}), esperada);

    // A recipient that is not one address, or would reach the headers, is refused before any row.
    const QString refusados[] = {QStringLiteral("a@operador.com.br, b@operador.com.br"),
                                 QStringLiteral("a@operador.com.br\r\nBcc: x@fora.com"),
                                 QString(140, QLatin1Char('a')) + QStringLiteral("@operador.com.br"), QString()};
    // The four are two addresses in one text, a text with a line break, one of 156 characters, and
    // an empty one. Each must throw by itself; the count of 1 afterwards is the message queued
    // above.
    for (const QString& d : refusados) {
        EXPECT_TRUE(
            Erro([&] { EnfileirarEmailCupons(C(), QStringLiteral("sac@operador.com.br"), d, mensagem); }).has_value())
            << d.toStdString();
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EnviarEmail")), 1);
}

TEST_F(CuponsRegras, CancelamentoCotasConfirmacaoECodigoUnico)
{
    // Cancelling: once, with its motive upper-cased; a second is refused.
    const int c = Cupom({.Confirmado = 1});
    CancelarCupom(C(), c, kUsuario, QStringLiteral("cliente desistiu"));
    EXPECT_EQ(Erro([&] { CancelarCupom(C(), c, kUsuario, QStringLiteral("de novo")); }), SMsgCupomJaCancelado);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('|', Usuario_Id, Observacao) FROM CupomDescontoCancelado")),
              QStringLiteral("9730|CLIENTE DESISTIU"));

    // Agency quotas above the coupon's total stop the confirmation; a total of 0 checks none.
    const int agencia = Cupom({.Emissor = 1, .Cupom = QStringLiteral(""), .QuantidadeMaxima = 5});
    // The quotas add up to 3 + 4 = 7, above the coupon's total of 5.
    Exec(QStringLiteral("INSERT INTO CupomDescontoAgencia (CupomDesconto_Id, Seccionamento_Id, QuantidadeMaxima)"
                        " VALUES (:C, 9731, 3), (:C, 9732, 4)"),
         {{"C", agencia}});
    EXPECT_EQ(Erro([&] { ConfirmarRegra(C(), VariacaoCupom(), agencia, kUsuario); }), SMsgCupomCotasAgencia);
    EXPECT_EQ(SituacoesCupom(agencia), QStringLiteral("Pendente/Primeiro registro sistema"));
    // The quotas stay at 7; only the total changes, so what lets the next confirmation pass is the
    // 0.
    Exec(QStringLiteral("UPDATE CupomDesconto SET QuantidadeMaxima = 0 WHERE Id = :C"), {{"C", agencia}});

    // An agency coupon confirmed without a code gets one; the flag, code and situation together.
    ConfirmarRegra(C(), VariacaoCupom(), agencia, kUsuario);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{6}$"))
                    .match(Texto(QStringLiteral("SELECT Cupom FROM CupomDesconto WHERE Id = :C"), {{"C", agencia}}))
                    .hasMatch());
    EXPECT_EQ(SituacoesCupom(agencia),
              QStringLiteral("Pendente/Primeiro registro sistema|Confirmado/Confirmou o registro"));
    // Returning to pending adds a row and keeps the earlier ones.
    VoltarPendenteRegra(C(), VariacaoCupom(), agencia, kUsuario);
    EXPECT_EQ(SituacoesCupom(agencia),
              QStringLiteral("Pendente/Primeiro registro sistema|"
                             "Confirmado/Confirmou o registro|Pendente/Voltou pendente o registro"));
    const int comCodigo = Cupom({.Emissor = 1, .Cupom = QStringLiteral("BALCAO"), .QuantidadeMaxima = 0});
    ConfirmarRegra(C(), VariacaoCupom(), comCodigo, kUsuario);
    EXPECT_EQ(Texto(QStringLiteral("SELECT Cupom FROM CupomDesconto WHERE Id = :C"), {{"C", comCodigo}}),
              QStringLiteral("BALCAO"));

    // Agency coupons may share a code; any other emitter may not, even when two saves race.
    Cupom({.Emissor = 1, .Cupom = QStringLiteral("BALCAO")});
    Cupom({.Emissor = 2, .Cupom = QStringLiteral("WEB10")});
    // This check alone cannot stop two saves that both passed it, so the next line goes straight
    // to the insert and expects the failure there. Emitter 3 against 2 shows that the code is
    // unique across these emitters.
    EXPECT_TRUE(CupomDuplicado(C(), 0, QStringLiteral("WEB10")));
    EXPECT_TRUE(Erro([] { Cupom({.Emissor = 3, .Cupom = QStringLiteral("WEB10")}); }).has_value());
}

TEST_F(CuponsRegras, ConsultaUmaLinhaPorUsoETotais)
{
    const int usado = Cupom({.Cupom = QStringLiteral("USADO"), .DescontoMaximo = QStringLiteral("7"), .Confirmado = 1});
    const int p1 = Passagem();
    const int p2 = Passagem({.Bilhete = QStringLiteral("0000000002"), .Agencia = QStringLiteral("9731")});
    const int p3 = Passagem({.Bilhete = QStringLiteral("0000000003")});
    // The three uses take their discount from three places: the use itself (4), the cap of 7
    // because the 0 has no net discount beside it, and the net discount of 6 stored for the third
    // ticket. Together they make 17.
    Uso(usado, p1, "4");
    Uso(usado, p2, "0", "'2030-02-20 10:00'");
    Uso(usado, p3, "NULL");
    Exec(QStringLiteral("INSERT INTO RoDaz.DescontoLiquido (MVDQA50_Id, ValorDesconto) VALUES (:P, 6)"), {{"P", p3}});
    // A discount item of the first ticket lowers its total paid.
    Exec(QStringLiteral("INSERT INTO RoDaz.Desconto (Agencia) VALUES ('9734')"));
    // The item is tied to the ticket by company, model, series and number, not by id. It brings
    // the first ticket from 110 to 100, so the total is 100 + 110 + 110 = 320. UltimoId must
    // directly follow the insert into Desconto.
    Exec(QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                        " ValorDesconto) VALUES (:D, '09731', 'BPE001', '001', '0000000001', 'Recurso', 10)"),
         {{"D", kyforms::UltimoId()}});
    Cupom({.Emissor = 5,
           .Cupom = QStringLiteral("SEMUSO"),
           .Confirmado = 1,
           .DataHoraRegistro = QStringLiteral("2030-02-11 08:00:00")});
    Cupom({.Cupom = QStringLiteral("PENDENTE")});

    TKyClientDataSet r;
    // Puts a query into one text: count, total paid and total discount, a colon, then the rows. As
    // the count comes first, left(2) is enough to check it, and the blank in "3 " tells 3 from 30.
    const auto consultar = [&](const TParametrosConsultaCupom& p) {
        const TTotaisConsultaCupom t = ConsultarCupons(C(), p, r);
        QStringList linhas;
        for (r.First(); !r.Eof(); r.Next())
            linhas << QStringList{r.FieldByName("Cupom").AsString(),
                                  r.FieldByName("Passagem_Bilhete").AsString(),
                                  r.FieldByName("Passagem_TotalPago").AsCurrency().toString(),
                                  r.FieldByName("Passagem_Desconto").AsCurrency().toString(),
                                  r.FieldByName("AgenciaEmitentePassagem_Codigo").AsString(),
                                  r.FieldByName("CupomUsado").AsString(),
                                  r.FieldByName("Emissor").AsString()}
                          .join(QLatin1Char('/'));
        return QStringList{QString::number(t.Quantidade), t.TotalPago.toString(), t.TotalDesconto.toString()}.join(
                   QLatin1Char(' '))
               + QStringLiteral(": ") + linhas.join(QStringLiteral(", "));
    };
    // Every confirmed coupon once per use (the pending one never); the discount of a use of 0 with
    // no net discount is the coupon's cap; a coupon without ticket pays 0.
    EXPECT_EQ(consultar({}),
              QStringLiteral("4 320 17: USADO/0000000001/100/4/9734/Sim/Internet, "
                             "USADO/0000000002/110/7/9731/Sim/Internet, USADO/0000000003/110/6/9734/Sim/Internet, "
                             "SEMUSO//0/0//Não/Agência, Internet e aplicativo"));
    EXPECT_EQ(consultar({.Cupom = QStringLiteral("USADO")}).left(2), QStringLiteral("3 "));
    EXPECT_EQ(consultar({.Emissor = 5}).left(2), QStringLiteral("1 "));
    EXPECT_EQ(consultar({.AgenciaPassagem_Codigo = QStringLiteral("9731")}).left(2), QStringLiteral("1 "));
    // The use date excludes coupons without a ticket; the emission dates bound the registration.
    EXPECT_EQ(consultar({.UtilizacaoInicial = TDateTime::fromDate(2030, 2, 14),
                         .UtilizacaoFinal = TDateTime::fromDate(2030, 2, 16)})
                  .left(2),
              QStringLiteral("2 "));
    // Both bounds are the same day, yet the coupon registered at 08:00 is found: the final date
    // covers later hours of its day, not just midnight.
    EXPECT_EQ(consultar({.EmissaoInicial = TDateTime::fromDate(2030, 2, 11),
                         .EmissaoFinal = TDateTime::fromDate(2030, 2, 11)}),
              QStringLiteral("1 0 0: SEMUSO//0/0//Não/Agência, Internet e aplicativo"));
    EXPECT_EQ(Erro([&] { consultar({.Cupom = QStringLiteral("PENDENTE")}); }), SMsgNenhumRegistroDisponivel);
}

TEST_F(CuponsRegras, PassagensQueUsaramOCupom)
{
    const int c = Cupom({.Confirmado = 1});
    // The coupon has no use yet at this point, so the load must raise instead of returning no
    // rows.
    EXPECT_EQ(Erro([&] {
                  TKyClientDataSet p;
                  CarregarPassagensCupom(C(), c, p);
              }),
              SMsgNenhumRegistroDisponivel);
    // A ticket moved to another operating company keeps its discount items under its printed-form
    // company; one without a boarding stop shows its origin.
    const int p1 = Passagem({.Empresa = QStringLiteral("09999")});
    const int p2 = Passagem({.Bilhete = QStringLiteral("0000000002"), .CodEmb = "'9732'"});
    Uso(c, p1);
    Uso(c, p2);
    // The first ticket's total is 110 + 1.5 + 2 - 10 = 103.5: the same base as the second ticket,
    // plus service fee and intermediation, less the discount item below.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)"
                        " VALUES (:P, 1.5, 2)"),
         {{"P", p1}});
    Exec(QStringLiteral("INSERT INTO RoDaz.Desconto (Agencia) VALUES ('9734')"));
    // The item's company 09731 differs from the ticket's 09999; the expected row still shows the
    // discount of 10, under 09731.
    Exec(QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                        " ValorDesconto) VALUES (:D, '09731', 'BPE001', '001', '0000000001', 'Recurso', 10)"),
         {{"D", kyforms::UltimoId()}});
    TKyClientDataSet p;
    CarregarPassagensCupom(C(), c, p);
    QStringList linhas;
    for (p.First(); !p.Eof(); p.Next())
        linhas << QStringList{p.FieldByName("Codigo").AsString(),         p.FieldByName("Modelo").AsString(),
                              p.FieldByName("Serie").AsString(),          p.FieldByName("Bilhete").AsString(),
                              p.FieldByName("TipoBilhete").AsString(),    p.FieldByName("Intermediacao").AsString(),
                              p.FieldByName("Descontos").AsString(),      p.FieldByName("TotalPago").AsString(),
                              p.FieldByName("Situacao").AsString(),       p.FieldByName("SeccEmbarque").AsString(),
                              p.FieldByName("SeccDesembarque").AsString()}
                      .join(QLatin1Char('/'));
    // Without a complement row the second ticket's intermediation is blank, while its missing
    // discounts show as 0.
    EXPECT_EQ(linhas.join(QLatin1Char('\n')),
              QStringLiteral("09731/BPE001/001/0000000001/01 - NORMAL/2/10/103,5/N/9731 - ZZ ORIGEM/9733 - ZZ DESTINO\n"
                             "09731/BPE001/001/0000000002/01 - NORMAL//0/110/N/9732 - ZZ MEIO/9733 - ZZ DESTINO"));
}

} // namespace
