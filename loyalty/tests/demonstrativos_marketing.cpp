// The marketing statements' queries on fixture rows of the outside tables: the purchase behaviour
// (its period bound, the tickets it lists, recency, average, the frequency of "Quinquenal" and the
// connection's language left alone), the abandoned carts per customer and e-mail, the sign-up
// e-mails read as JSON, and the passenger-data completeness with its listings.

#include "Demonstrativos.h"
#include "RelMarketing.h"

#include "demonstrativos_apoio.h"

namespace {

using namespace demonstrativosApoio;

// Adds no rows of its own: the tests insert what they need on top of the base fixture, so the
// numbers behind an expected value stand mostly in the same test.
class Marketing : public DemonstrativosTeste {};

// Today's date without time, moved by the given number of days. Trips measured against the current
// day need it, as a fixed date would change the expected "12 dia(s)" from one run to the next.
Variant Hoje(int Dias = 0)
{
    return Variant(TDateTime::fromQDate(QDate::currentDate().addDays(Dias)));
}

// Tickets of two customers serve two purposes: a narrow set is listed, while a wider set feeds the
// customer's figures such as count, average and last trip.
TEST_F(Marketing, ComportamentoDeCompras)
{
    // One customer has a phone in Telefone1 and the other in Telefone3, so the phone column must
    // fall back from one field to the other.
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, eCliente, Telefone1, Telefone3) VALUES"
                        " (9850, 'Fisica', 'ZZ CLIENTE FIEL', 1, '4233330000', NULL),"
                        " (9851, 'Fisica', 'ZZ CLIENTE DE HOJE', 1, NULL, '42999990000')"));
    // The second customer gets no row here and must still be listed, with an empty document.
    Exec(QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF, RG) VALUES (9850, '111.444.777-35', '1234567')"));
    Exec(QStringLiteral(
        "INSERT INTO Venda (Id, Tipo, Confirmada, Seccionamento_Id) VALUES (9860, 'Passagem', 1, 9734)"));
    // The order of these columns must match the order of the values in the table below, which are
    // pasted into the statement as SQL text.
    const QString colunas =
        QStringLiteral("Venda, Viagem, HorPart, TipoBilh, SitBilh, CodLin, CodEmb, Desemb, CodAgExt,"
                       " Tarifa, TaxaEmb, Seguro, Balsa, Pedagio, NomePass, Fone");
    // The values are SQL text and may hold the placeholders :Passada and :Hoje. The flag tells
    // whether the ticket is tied to sale 9860, and the last field is an SQL expression for the
    // time of recording.
    struct {
        const char* bilhete;
        const char* valores;
        int pessoa;
        bool venda;
        const char* gravacao;
    } const bilhetes[] = {
        // Listed: a valid ticket with its sale, and one of the other customer.
        {"0000009861",
         "'2030-01-10', '2030-01-15', '08:00', '01', 'N', '09731', '9731', '9733', '9734', 100, 5, 1, 0, 2, 'ZZ "
         "PASSAGEIRO', NULL",
         9850, true, "NOW()"},
        {"0000009862",
         "'2030-01-12', '2030-01-20', '08:00', '02', 'N', '09731', '9731', '9733', '9734', 50, 0, 0, 0, 0, 'ZZ HOJE', "
         "NULL",
         9851, true, "NOW()"},
        // Not listed: a reservation type, a cancelled one, one without sale.
        {"0000009863",
         "'2030-01-10', '2030-01-15', '08:00', '04', 'N', '09731', '9731', '9733', '9734', 100, 0, 0, 0, 0, 'X', NULL",
         9850, true, "NOW()"},
        {"0000009864",
         "'2030-01-10', '2030-01-15', '08:00', '01', 'C', '09731', '9731', '9733', '9734', 100, 0, 0, 0, 0, 'X', NULL",
         9850, true, "NOW()"},
        {"0000009865",
         "'2030-01-10', '2030-01-15', '08:00', '01', 'N', '09731', '9731', '9733', '9734', 100, 0, 0, 0, 0, 'X', NULL",
         9850, false, "NOW()"},
        // The customers' past trips: twelve days ago (recorded before the history starts), today.
        {"0000009866",
         ":Passada, :Passada, '08:00', '01', 'N', '09731', '9731', '9733', '9734', 20, 0, 0, 0, 0, 'X', NULL", 9850,
         false, "'2017-01-01'"},
        {"0000009867",
         ":Hoje, :Hoje, '00:00:00', '01', 'N', '09731', '9731', '9733', '9734', 10, 0, 0, 0, 0, 'X', NULL", 9851, false,
         "NOW()"},
    };
    for (const auto& b : bilhetes) {
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, %1) VALUES"
                            " ('09731', '       BPR', '    1', :B, %2)")
                 .arg(colunas, QLatin1String(b.valores)),
             [&] {
                 // The date binds are added just for the tickets whose text names them. One bind
                 // serves both places in the row, so sale and trip fall on the same day.
                 SqlBinds v{{"B", QLatin1String(b.bilhete)}};
                 if (QLatin1String(b.valores).contains(QLatin1String(":Passada")))
                     v.push_back({"Passada", Hoje(-12), ftDate});
                 if (QLatin1String(b.valores).contains(QLatin1String(":Hoje")))
                     v.push_back({"Hoje", Hoje(), ftDate});
                 return v;
             }());
        // Read straight after the ticket's insert, before the inserts below can change the
        // connection's last id.
        const int id = int(C().LastInsertId());
        // This row ties the ticket to its customer and holds the recording time; with 2017 there,
        // the ticket falls before the start of the purchase history.
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, Pessoa_Id, DataHoraGravacao)"
                            " VALUES (:I, :P, %1)")
                 .arg(QLatin1String(b.gravacao)),
             {{"I", id}, {"P", b.pessoa}});
        if (b.venda)
            Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (9860, :I)"), {{"I", id}});
    }
    // Model and series stand here without the leading spaces the ticket row has, so the discount
    // of 6 is found only if the padding is ignored.
    Exec(QStringLiteral(
        "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
        " VALUES (0, '09731', 'BPR', '1', '0000009861', 'X', 6)"));

    // The period without a customer at most 30 days; with one, any.
    const TDateTime de = TDateTime::fromDate(2030, 1, 1);
    // The 1st to the 31st of January are 30 days apart and pass; one day more is refused. A
    // customer lifts that limit but not the rule that the end may not come before the start.
    struct {
        TDateTime ate;
        int cliente;
        const char* erro;
    } const periodos[] = {
        {TDateTime::fromDate(2030, 1, 31), 0, ""},
        {TDateTime::fromDate(2030, 2, 1), 0, "O período não pode ser superior a 30 dias."},
        {TDateTime::fromDate(2030, 6, 1), 9850, ""},
        {TDateTime::fromDate(2029, 12, 31), 9850, "Período inválido."},
    };
    // A check that raises nothing yields an empty string, which matches the empty text in the
    // table.
    for (const auto& p : periodos)
        EXPECT_EQ(Erro([&] {
                      VerificarPeriodoComportamento({.DataInicial = de, .DataFinal = p.ate, .Cliente_Id = p.cliente});
                  }).value_or(QString()),
                  QString::fromUtf8(p.erro));

    // Remembered because the weekday names come out in Portuguese, while the connection must have
    // the same language after the load as before it.
    const QString idioma = KyScalar(C(), QStringLiteral("SELECT @@lc_time_names")).toString();
    TKyClientDataSet lista;
    TParametrosComportamento p{.DataInicial = de, .DataFinal = TDateTime::fromDate(2030, 1, 31)};
    CarregarComportamentoCompras(C(), p, lista);
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT @@lc_time_names")).toString(), idioma);
    EXPECT_EQ(Coluna(lista, "Bilhete"), QStringLiteral("0000009861|0000009862"));
    // The count is wider than the listing: it takes in the reservation, the cancelled ticket and
    // the one without sale, 4 for the first customer. His trip recorded in 2017 is left out.
    EXPECT_EQ(Coluna(lista, "QtdCompras"), QStringLiteral("4|2"));
    // The last trip is the latest one already made, so the 2030 trips do not count. The trip
    // recorded in 2017 does count here, although it is absent from the number of purchases.
    EXPECT_EQ(Coluna(lista, "UltimaViagem"), QStringLiteral("12 dia(s)|Hoje"));
    // (106 - 6 + 100 + 100 + 100) / 4 for the loyal customer, his old trip before the history.
    EXPECT_EQ(Coluna(lista, "TicketMedio"), QStringLiteral("100,00|30,00"));
    // The document shown is the RG, not the CPF, which is also filled for this customer.
    EXPECT_EQ(Coluna(lista, "Cliente_NumDoc"), QStringLiteral("1234567|"));
    EXPECT_EQ(Coluna(lista, "Cliente_Fone"), QStringLiteral("4233330000|42999990000"));
    // The stored padding of model and series is stripped before the parts are joined.
    EXPECT_EQ(Coluna(lista, "Passagem"), QStringLiteral("09731 | BPR | 1 | 0000009861|09731 | BPR | 1 | 0000009862"));
    // The weekday is that of the sale, 10 and 12 January 2030, and not that of the trip.
    EXPECT_EQ(Coluna(lista, "Venda_DiaSemana"), QStringLiteral("Quinta-feira|Sábado"));
    EXPECT_EQ(Coluna(lista, "Desconto"), QStringLiteral("6,00|0,00"));
    // The 2,00 is the toll. It stays out of the ticket's value in the average, where fare 100,
    // boarding fee 5 and insurance 1 make the 106.
    EXPECT_EQ(Coluna(lista, "Adicionais"), QStringLiteral("2,00|0,00"));
    EXPECT_EQ(Coluna(lista, "Linha_Tipo"), QStringLiteral("Estadual|Estadual"));
    EXPECT_EQ(Coluna(lista, "FormaPagamento"), QStringLiteral("Dinheiro|Dinheiro"));
    // Unless the frequency is asked for, the column holds this fixed text and is hidden.
    EXPECT_EQ(Coluna(lista, "Frequencia"), QStringLiteral("Sem cálculo de frequencia|Sem cálculo de frequencia"));
    EXPECT_FALSE(lista.FieldByName(QStringLiteral("Frequencia")).Visible());

    // Years count as 365 days without leap days: 5 x 365 = 1825.
    EXPECT_EQ(DiasFrequenciaCompras(QStringLiteral("Quinquenal")), 1825);
    EXPECT_EQ(DiasFrequenciaCompras(QStringLiteral("Anual")), 365);
    p.Cliente_Id = 9850;
    p.CalcularFrequencia = true;
    p.PrazoCalculoFrequencia = DiasFrequenciaCompras(QStringLiteral("Quinquenal"));
    CarregarComportamentoCompras(C(), p, lista);
    // The expected text comes from the same database function, so this checks that the loader
    // hands over the right customer and term. The customer filter leaves one row, hence no
    // separator.
    EXPECT_EQ(Coluna(lista, "Frequencia"),
              KyScalar(C(), QStringLiteral("SELECT Func_CalcularFrequenciaCompras(9850, 1825)")).toString());
    EXPECT_TRUE(Coluna(lista, "Frequencia").contains(QStringLiteral("1825 dia(s)")));
    EXPECT_TRUE(lista.FieldByName(QStringLiteral("Frequencia")).Visible());
}

// Seats are grouped into one row per customer and e-mail key, so four cart rows end as two lines.
TEST_F(Marketing, CarrinhosAbandonados)
{
    // The NULL locality is the point of this stop: a cart that boards there must drop out of the
    // result.
    Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                        " (9870, '9870', 'ZZ PARADA SEM LOCALIDADE', 'Agência', NULL)"));
    // The capitals in the address check that the statement shows it in lower case.
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, eMailWeb) VALUES"
                        " (9871, 'Fisica', 'ZZ COMPRADORA', 'Compradora@Exemplo.com')"));
    // Two seats in one e-mail, one seat of a second e-mail sent twice and won back, and a seat
    // whose boarding stop has no locality.
    Exec(QStringLiteral(
        "INSERT INTO CarrinhoAbandonado (Pessoa_Id, Viagem_Id, Embarque, Desembarque, Valor, ChaveEmail, SegundoEnvio,"
        " DataHoraGravacao, ALP_ID) VALUES"
        " (9871, 9731, '9731', '9733', 40.5, 'K1', 0, '2030-01-10 08:00', NULL),"
        " (9871, 9731, '9731', '9733', 40.5, 'K1', 0, '2030-01-10 08:01', NULL),"
        " (9871, 9731, '9731', '9733', 30, 'K2', 1, '2030-01-11 09:00', 9801),"
        " (9871, 9731, '9870', '9733', 10, 'K3', 0, '2030-01-11 10:00', NULL)"));
    TKyClientDataSet lista;
    CarregarCarrinhosAbandonados(C(), TDateTime::fromDate(2030, 1, 10), TDateTime::fromDate(2030, 1, 11), lista);
    EXPECT_EQ(Coluna(lista, "Pessoa_EmailWeb"), QStringLiteral("compradora@exemplo.com|compradora@exemplo.com"));
    // Key K1 has two seats, 2 x 40,50 = 81,00, and K2 has one. K3 lies within the period too and
    // is absent because of its boarding stop.
    EXPECT_EQ(Coluna(lista, "QuantidadePoltronas"), QStringLiteral("2|1"));
    EXPECT_EQ(Coluna(lista, "ValorTotal"), QStringLiteral("81,00|30,00"));
    // The first sending always counts, and the second-sending flag adds one: 1 + 0 for K1 and 1 +
    // 1 for K2.
    EXPECT_EQ(Coluna(lista, "EmailQuantidadeEnvio"), QStringLiteral("1|2"));
    // K2 is the cart row with an ALP_ID, and that makes it recovered.
    EXPECT_EQ(Coluna(lista, "CarrinhoRecuperado"), QStringLiteral("NÃO|SIM"));
    EXPECT_EQ(Coluna(lista, "CarrinhoRecuperadoQtd"), QStringLiteral("0|1"));
    EXPECT_EQ(Coluna(lista, "Embarque_Localidade"), QStringLiteral("ZZ CIDADE / ZR|ZZ CIDADE / ZR"));
    EXPECT_EQ(Coluna(lista, "Horario_HoraSaida"), QStringLiteral("08:00|08:00"));
    EXPECT_TRUE(Coluna(lista, "Linha_Descricao").startsWith(QStringLiteral("09731 - ZZ ORIGEM X ZZ DESTINO")));
    // The day after the last cart has no rows, which raises a message instead of giving an empty
    // list.
    EXPECT_EQ(Erro([&] {
                  CarregarCarrinhosAbandonados(C(), TDateTime::fromDate(2030, 1, 12), TDateTime::fromDate(2030, 1, 12),
                                               lista);
              }),
              QStringLiteral("A consulta não retornou dados."));
}

// First reads the JSON on its own, then runs the query that uses it for sign-ups that have no
// person yet.
TEST_F(Marketing, ConfirmacoesDeConta)
{
    EXPECT_EQ(LerCadastroJson(QStringLiteral(R"({"name": "Ana Souza", "phone": "42", "origin_promo_code": "PROMO1",)"
                                             R"( "campaign_create_update_by_qrcode": false})"))
                  .Nome,
              QStringLiteral("Ana Souza"));
    // The keys stand in another order here, so values must be found by name and not by position.
    const TDadosCadastroJson outraOrdem =
        LerCadastroJson(QStringLiteral(R"({"origin_promo_code":"QR7","phone":"1","name":"Bia Lima"})"));
    EXPECT_EQ(outraOrdem.Nome, QStringLiteral("Bia Lima"));
    EXPECT_EQ(outraOrdem.PromoCode, QStringLiteral("QR7"));
    // Valid JSON that is not an object, and text that is not JSON at all, both give empty fields
    // and no error.
    EXPECT_EQ(LerCadastroJson(QStringLiteral("[1, 2]")).Nome, QString());
    EXPECT_EQ(LerCadastroJson(QStringLiteral("name: x")).PromoCode, QString());

    // Two people share one e-mail address, so a single sign-up e-mail has to produce two rows.
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, eMailWeb, DataHoraRegistro) VALUES"
                        " (9881, 'Fisica', 'ZZ CONFIRMADA UM', 'dupla@exemplo.com', '2030-01-02 10:00'),"
                        " (9882, 'Fisica', 'ZZ CONFIRMADA DOIS', 'dupla@exemplo.com', '2030-01-03 10:00')"));
    // Only the first of the two has a promo code of their own, which makes the source of the code
    // visible in the result.
    Exec(QStringLiteral("INSERT INTO PessoaFidelidade (Pessoa_Id, PromoCodeOrigem) VALUES (9881, 'DA-PESSOA')"));
    Exec(QStringLiteral(
        "INSERT INTO TransacaoFidelidadeEmail (Id, Email, Tentativas, DataHoraRegistro, RedisJsonData) VALUES"
        " (9891, 'dupla@exemplo.com', 2, '2030-01-01 08:00', '{\"name\": \"x\", \"origin_promo_code\": \"JSON\"}'),"
        " (9892, 'nova@exemplo.com', 3, '2030-01-05 08:00',"
        "  '{\"origin_promo_code\": \"QR9\", \"name\": \"carla dias\", \"phone\": \"1\"}'),"
        " (9893, 'uma@exemplo.com', 1, '2030-01-05 09:00', NULL)"));
    TKyClientDataSet lista;
    CarregarConfirmacoesConta(C(), TDateTime::fromDate(2030, 1, 1), TDateTime::fromDate(2030, 1, 31), lista);
    // Sorting by e-mail and then by person fixes the order of the two rows of 9891; without it the
    // joined columns below could come out either way round.
    lista.setIndexFieldNames(QStringLiteral("Id;Pessoa_Id"));
    // E-mail 9893, with a single attempt and no JSON, is not listed.
    EXPECT_EQ(Coluna(lista, "Id"), QStringLiteral("9891|9891|9892"));
    // A registered person's name wins over the "x" in the JSON. Without a person the JSON name is
    // used, in capitals.
    EXPECT_EQ(Coluna(lista, "Nome"), QStringLiteral("ZZ CONFIRMADA UM|ZZ CONFIRMADA DOIS|CARLA DIAS"));
    // The person's own code comes first. The second person has none and gets the code from the
    // JSON, as does 9892, which has no person.
    EXPECT_EQ(Coluna(lista, "PromoCodeOrigem"), QStringLiteral("DA-PESSOA|JSON|QR9"));
    // Confirmed means that a person exists with the e-mail's address.
    EXPECT_EQ(Coluna(lista, "Confirmou"), QStringLiteral("1|1|0"));
}

// Counts, per issuing agency, how many tickets have buyer data filled in, then tests the two
// listings behind the figures. Filters set on the parameters carry over from one step to the next.
TEST_F(Marketing, CompletudeDosDadosDePassageiros)
{
    // The agency 9734 in state ZR through its locality; another agency in another state.
    Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9872, 'ZZ OUTRA CIDADE', 9732)"));
    Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                        " (9872, '9872', 'ZZ AGENCIA ZS', 'Agência', 9872)"));
    // The buyers' e-mails cover the three cases: filled, NULL and an empty string.
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, eMailWeb, Telefone1, Telefone3) VALUES"
                        " (9901, 'Fisica', 'ZZ COMPLETO', 'c@x.com', '1', NULL),"
                        " (9902, 'Fisica', 'ZZ CPF VAZIO', NULL, NULL, NULL),"
                        " (9903, 'Fisica', 'ZZ SEM CPF', '', NULL, NULL)"));
    // Buyer 9902 gets a row with an empty CPF and buyer 9903 gets no row, and the counts below
    // tell these two apart.
    Exec(QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9901, '111.444.777-35'), (9902, '')"));
    const QString colunas = QStringLiteral("Venda, TipoBilh, SitBilh, CodAgExt, Fone");
    // Ten tickets of 9734: 3 of the complete buyer, 1 of the empty CPF, 2 of the buyer without CPF
    // (one with a phone typed), 4 without buyer (one a reservation model). Left out: type 04,
    // cancelled, a courtesy.
    struct {
        // Columns in the order of the list above; a person of 0 means a ticket without buyer.
        const char* valores;
        int pessoa;
        const char* modelo;
    } const bilhetes[] = {
        {"'2030-01-10', '01', 'N', '9734', NULL", 9901, "BPR"},
        {"'2030-01-10', '01', 'N', '9734', NULL", 9901, "BPR"},
        {"'2030-01-11', '16', 'N', '9734', NULL", 9901, "BPR"},
        {"'2030-01-10', '01', 'N', '9734', NULL", 9902, "BPR"},
        {"'2030-01-10', '01', 'N', '9734', '4299'", 9903, "BPR"},
        {"'2030-01-10', '01', 'N', '9734', NULL", 9903, "BPR"},
        {"'2030-01-10', '01', 'N', '9734', NULL", 0, "BPR"},
        {"'2030-01-10', '01', 'N', '9734', NULL", 0, "BPR"},
        {"'2030-01-10', '01', 'N', '9734', NULL", 0, "BPR"},
        {"'2030-01-10', '01', 'N', '9734', NULL", 0, "RESERVA"},
        {"'2030-01-10', '04', 'N', '9734', NULL", 9901, "BPR"},
        {"'2030-01-10', '01', 'C', '9734', NULL", 9901, "BPR"},
        {"'2030-01-10', '01', 'N', '9734', NULL", 9901, "CORTESIA"},
        {"'2030-01-10', '01', 'N', '9872', NULL", 9901, "BPR"},
    };
    int n = 0;
    for (const auto& b : bilhetes) {
        // The model is padded on the left to ten characters, as in the other ticket rows, and the
        // numbers run from 0000009901 upwards, so no two tickets share one.
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, %1) VALUES"
                            " ('09731', LPAD(:M, 10, ' '), '    1', :B, %2)")
                 .arg(colunas, QLatin1String(b.valores)),
             {{"M", QLatin1String(b.modelo)}, {"B", QString::number(9900 + ++n).rightJustified(10, QLatin1Char('0'))}});
        // Without a buyer no complement row is written at all, so the statistic must still count
        // tickets that have none.
        if (b.pessoa)
            Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, Pessoa_Id) VALUES (:I, :P)"),
                 {{"I", int(C().LastInsertId())}, {"P", b.pessoa}});
    }
    TKyClientDataSet lista;
    TParametrosEstatistica p{TDateTime::fromDate(2030, 1, 10), TDateTime::fromDate(2030, 1, 11), {}, {}};
    CarregarEstatisticaPassageiro(C(), p, lista);
    // With no filter both agencies appear; the state set next leaves the one whose locality is in
    // ZR.
    EXPECT_EQ(Coluna(lista, "AgenciaEmitente"), QStringLiteral("9872 - ZZ AGENCIA ZS|9734 - ZZ AGENCIA"));
    p.UF_Sigla = QStringLiteral("ZR");
    CarregarEstatisticaPassageiro(C(), p, lista);
    EXPECT_EQ(Coluna(lista, "AgenciaEmitente"), QStringLiteral("9734 - ZZ AGENCIA"));
    EXPECT_EQ(Coluna(lista, "TotalBilhetes_Quant"), QStringLiteral("10"));
    // 3 tickets of the complete buyer and 1 of the buyer whose CPF is an empty string. The other 6
    // are 2 of the buyer without a CPF row and 4 without buyer.
    EXPECT_EQ(Coluna(lista, "InformaramCPF_Quant"), QStringLiteral("4"));
    EXPECT_EQ(Coluna(lista, "InformaramCPF_Percent"), QStringLiteral("40"));
    EXPECT_EQ(Coluna(lista, "NaoInformaramCPF_Quant"), QStringLiteral("6"));
    EXPECT_EQ(Coluna(lista, "NaoInformaramCPF_Percent"), QStringLiteral("60"));
    // The empty e-mail of buyer 9903 does not count, which leaves the 3 tickets of the complete
    // buyer.
    EXPECT_EQ(Coluna(lista, "InformaramEmail_Quant"), QStringLiteral("3"));
    // A phone typed on the ticket counts as well as the buyer's own: 3 + 1 = 4.
    EXPECT_EQ(Coluna(lista, "InformaramTelefone_Quant"), QStringLiteral("4"));
    EXPECT_EQ(Coluna(lista, "EmailTelefone_Quant"), QStringLiteral("3"));
    EXPECT_EQ(Coluna(lista, "CPFTelefoneEmail_Quant"), QStringLiteral("3"));
    // State and agency must both match. Agency 9734 is in ZR, so together with ZS nothing is left
    // and the message is raised.
    p.UF_Sigla = QStringLiteral("ZS");
    p.Agencia_Codigo = QStringLiteral("9734");
    EXPECT_EQ(Erro([&] { CarregarEstatisticaPassageiro(C(), p, lista); }),
              QStringLiteral("Nenhum registro encontrado."));

    // The listing leaves the reservation model out.
    p.UF_Sigla.clear();
    CarregarPassagensAgencia(C(), p, lista);
    // The agency filter is still set, so these are the 10 tickets of 9734 less the one of the
    // reservation model.
    EXPECT_EQ(lista.RecordCount(), 9);
    EXPECT_FALSE(Coluna(lista, "Modelo").contains(QStringLiteral("RESERVA")));
    EXPECT_TRUE(Coluna(lista, "Telefone").contains(QStringLiteral("4299")));

    // Run before any registration row exists for this agency, so the message is expected; the rows
    // come right after.
    EXPECT_EQ(Erro([&] { CarregarNovosCadastros(C(), p, lista); }), QStringLiteral("Nenhum registro encontrado."));
    // A registration is counted for the agency of the user who made it, so the user is first
    // placed in 9734.
    Exec(QStringLiteral("UPDATE Usuarios SET Seccionamento_Id = 9734 WHERE IdUser = 9730"));
    // Customer 9901 has two situations within the period, and 9902 has one on the 12th, a day
    // after it ends.
    Exec(QStringLiteral(
        "INSERT INTO PessoaSituacao (Pessoa_Id, Situacao, Usuario_Id, DataSituacao, HoraSituacao) VALUES"
        " (9901, 'Normal', 9730, '2030-01-10', '08:00'), (9901, 'Bloqueado', 9730, '2030-01-11', '08:00'),"
        " (9902, 'Normal', 9730, '2030-01-12', '08:00')"));
    CarregarNovosCadastros(C(), p, lista);
    EXPECT_EQ(Coluna(lista, "CodCliente"), QStringLiteral("9901"));
    // The two situations give one row with the later one, 'Bloqueado' of the 11th.
    EXPECT_EQ(Coluna(lista, "Tipo"), QStringLiteral("Bloqueado"));
}

} // namespace
