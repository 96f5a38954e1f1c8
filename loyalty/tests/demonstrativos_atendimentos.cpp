// The digital agency's attendance statement: the voucher and payment situation rules as a table
// of vouchers, the return filter over a voucher with a round trip and a line without one, the
// agency list bound as ids, the customer by CPF, and the totals of issued and pending vouchers.

#include "AgenciaDigital.h"

#include "demonstrativos_apoio.h"

namespace {

using namespace demonstrativosApoio;

// Writes ten vouchers from a table of cases, each with its transactions, issue or refund, and
// checks the statement that CarregarAtendimentos builds from them. The same parameters are then
// changed one filter at a time, and TotalizarAtendimentos sums the list last loaded. Row order
// follows the voucher number, which lets a position in a column stand for a voucher. The customer
// check is tested apart, as it needs only a person with a CPF.
class Atendimentos : public DemonstrativosTeste {};

TEST_F(Atendimentos, SituacoesFiltrosETotais)
{
    // Each row pairs the stored state with the two texts expected. A contest outweighs an approved
    // transaction (voucher 1), an issued ticket turns the voucher into "CONCLUÍDA" (3) and a
    // refund into "DEVOLVIDA" (8). With no transaction at all the payment falls to "Outras" (10).
    struct TAlp {
        int numero;
        const char* tipo;
        int confirmada, contestada;
        const char* web;    // the last web transaction (an older one says otherwise)
        const char* cartao; // the last card status
        bool contraPartida, emitida, devolvida;
        const char* situacao;
        const char* pagamento;
    } const alps[] = {
        {1, "Internet", 1, 1, "CON", nullptr, false, false, false, "CONFIRMADA", "Contestada"},
        {2, "Internet", 0, 0, "CON", nullptr, false, false, false, "NÃO CONFIRMADA", "Confirmada"},
        {3, "Televenda", 1, 0, nullptr, "RPA", true, true, false, "CONCLUÍDA", "Confirmada"},
        {4, "Televenda", 0, 0, nullptr, "APA", false, false, false, "NÃO CONFIRMADA", "Confirmada"},
        {5, "Internet", 0, 0, "PPN", nullptr, false, false, false, "NÃO CONFIRMADA", "Reprovada"},
        {6, "Televenda", 0, 0, nullptr, "RPQ", true, false, false, "NÃO CONFIRMADA", "Reprovada"},
        {7, "Internet", 0, 0, "NEG", nullptr, false, false, false, "NÃO CONFIRMADA", "Negada"},
        {8, "Internet", 0, 0, "EXP", nullptr, false, false, true, "DEVOLVIDA", "Abandonada"},
        {9, "Internet", 0, 0, "CAN", nullptr, false, false, false, "NÃO CONFIRMADA", "Cancelada"},
        {10, "Televenda", 0, 0, nullptr, nullptr, false, false, false, "NÃO CONFIRMADA", "Outras"},
    };
    for (const TAlp& a : alps) {
        // A fixed id derived from the number, such as 9903 for voucher 3, lets later statements
        // address a voucher directly.
        const int id = 9900 + a.numero;
        Exec(QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo, Confirmada, Contestada, DataRegistro,"
                            " Pessoa_Id_AgenteEmitente, Pessoa_Id_Cliente, Seccionamento_Id_AgenciaEmitente,"
                            " Seccionamento_Id_AgenciaDestino, Pessoa_Nome_Destino) VALUES"
                            " (:Id, :N, :T, :C, :X, '2030-01-10', 9791, NULL, :Ag, 9734, :P)"),
             {{"Id", id},
              {"N", a.numero},
              {"T", QLatin1String(a.tipo)},
              {"C", a.confirmada},
              {"X", a.contestada},
              {"Ag", a.numero == 10 ? 9734 : kAgenciaDigital},
              {"P", a.numero == 3 ? QStringLiteral("zz maria") : QStringLiteral("ZZ JOAO")}});
        // The line takes the voucher's own id, so the issue record below can use the same value
        // for its line. Each line is worth 2 x 10.00 = 20.00.
        Exec(QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Tarifa, Seccionamento_Id_Origem,"
                            " Seccionamento_Id_Destino) VALUES (:Id, :Id, 2, 10, 9731, 9733)"),
             {{"Id", id}});
        // Two rows per voucher, the expected one inserted last. A query that took the first would
        // show voucher 1's payment from "NEG", and one that joined both would repeat the voucher.
        if (a.web)
            Exec(QStringLiteral("INSERT INTO AlpTransacaoWeb (ALP_Id, Situacao) VALUES (:A, 'NEG'), (:A, :S)"),
                 {{"A", id}, {"S", QLatin1String(a.web)}});
        if (a.cartao)
            Exec(QStringLiteral("INSERT INTO AlpTransacao (ALP_Id, ClearSaleStatus) VALUES (:A, 'XXX'), (:A, :S)"),
                 {{"A", id}, {"S", QLatin1String(a.cartao)}});
        if (a.contraPartida)
            Exec(QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id) VALUES (:A)"), {{"A", id}});
        // Bilhete runs while the arguments are built, so the ticket exists before the issue record
        // refers to it. Voucher 3 gets ticket 0000009903.
        if (a.emitida)
            Exec(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (:A, :B)"),
                 {{"A", id},
                  {"B", Bilhete(QString::number(id).rightJustified(10, QLatin1Char('0')), QStringLiteral("Sentido"),
                                QStringLiteral("'1'"))}});
        if (a.devolvida)
            Exec(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id) VALUES (:A)"), {{"A", id}});
    }
    // Voucher 3 holds a round trip and a third line without a return counterpart.
    Exec(QStringLiteral("INSERT INTO AlpPassagem (ALP_Id, Quantidade, Tarifa, Seccionamento_Id_Origem,"
                        " Seccionamento_Id_Destino) VALUES (9903, 1, 15, 9733, 9731), (9903, 1, 5, 9731, 9732)"));

    TKyClientDataSet lista;
    // Both ends are the same day, so the end date has to be included for any voucher to appear.
    TParametrosAtendimentos p{.DataInicial = TDateTime::fromDate(2030, 1, 10),
                              .DataFinal = TDateTime::fromDate(2030, 1, 10)};
    CarregarAtendimentos(C(), p, lista);
    QStringList situacoes, pagamentos;
    for (const TAlp& a : alps) {
        situacoes << QString::fromUtf8(a.situacao);
        pagamentos << QString::fromUtf8(a.pagamento);
    }
    EXPECT_EQ(Coluna(lista, "Situacao_ALP"), situacoes.join(QLatin1Char('|')));
    EXPECT_EQ(Coluna(lista, "Situacao_Pagamento"), pagamentos.join(QLatin1Char('|')));
    // Sections count from zero, so 2 to 3 are vouchers 3 and 4. Voucher 3 adds up its three lines:
    // 2 x 10 + 1 x 15 + 1 x 5 = 40.00.
    EXPECT_EQ(Coluna(lista, "TotalPassagem").section(QLatin1Char('|'), 2, 3), QStringLiteral("40,00|20,00"));
    // Vouchers 2 to 4: one line that is matched by its reverse is enough to mark the whole of
    // voucher 3 as a return sale.
    EXPECT_EQ(Coluna(lista, "VendaRetorno").section(QLatin1Char('|'), 1, 3), QStringLiteral("Não|Sim|Não"));

    // A voucher with a round trip and a line without one comes with either filter.
    p.VendaRetorno = 1;
    CarregarAtendimentos(C(), p, lista);
    EXPECT_EQ(Coluna(lista, "Numero"), QStringLiteral("3"));
    p.VendaRetorno = 0;
    CarregarAtendimentos(C(), p, lista);
    // Still ten, voucher 3 included, because its line from 9731 to 9732 has no way back.
    EXPECT_EQ(lista.RecordCount(), 10);

    // The agency list, the situations typed in upper case, the passenger's first letters.
    p.VendaRetorno = -1;
    // The value -1 set above lifts the return filter. The list holds section ids, not codes, and
    // voucher 10 is the only one issued by 9734.
    p.Agencias = {9734};
    CarregarAtendimentos(C(), p, lista);
    EXPECT_EQ(Coluna(lista, "Numero"), QStringLiteral("10"));
    p.Agencias = {};
    p.Situacao_Pagamento = QStringLiteral("REPROVADA");
    CarregarAtendimentos(C(), p, lista);
    // Two different codes, one from a web transaction and one from a card, lead to the same
    // situation, and the filter works on that resulting text.
    EXPECT_EQ(Coluna(lista, "Numero"), QStringLiteral("5|6"));
    p.Situacao_Pagamento.clear();
    p.Passageiro = QStringLiteral("ZZ M");
    CarregarAtendimentos(C(), p, lista);
    // Stored as "zz maria", so both the match on the first letters and the displayed name must
    // cope with lower case.
    EXPECT_EQ(Coluna(lista, "Passageiro_Nome"), QStringLiteral("ZZ MARIA"));
    // A number alone, without dates.
    EXPECT_EQ(Erro([&] { CarregarAtendimentos(C(), {.Numero = QStringLiteral("99")}, lista); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    CarregarAtendimentos(C(), {.Numero = QStringLiteral("7")}, lista);
    EXPECT_EQ(Coluna(lista, "Situacao_Pagamento"), QStringLiteral("Negada"));

    // Totals: voucher 3 issued (40), the rest pending; a voucher without lines counts only as a sale.
    Exec(QStringLiteral("DELETE FROM AlpPassagem WHERE ALP_Id = 9910"));
    CarregarAtendimentos(
        C(), {.DataInicial = TDateTime::fromDate(2030, 1, 10), .DataFinal = TDateTime::fromDate(2030, 1, 10)}, lista);
    // Eight vouchers of 20.00 are pending, which makes 160.00; the refunded voucher 8 is among
    // them. Voucher 10 lost its only line, so it adds nothing to the values but still counts among
    // the ten sales.
    const TTotaisAtendimentos t = TotalizarAtendimentos(lista);
    EXPECT_EQ(t.Vendas, 10);
    EXPECT_EQ(t.Emitidas, Currency(40));
    EXPECT_EQ(t.Pendentes, Currency(160));
    EXPECT_EQ(t.Total, Currency(200));
}

// Unlike the points report's check, this one shows an invalid number in its formatted form and has
// a shorter message for an unknown customer.
TEST_F(Atendimentos, ClientePorCPF)
{
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (9960, 'Fisica', 'ZZ CLIENTE CPF')"));
    Exec(QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9960, '111.444.777-35')"));
    // Spaces in place of the usual punctuation are accepted, and the document comes back in the
    // form in which it is stored.
    const TClienteAtendimento c = ValidarClienteAtendimento(C(), QStringLiteral("111 444 777 35"));
    EXPECT_EQ(c.Documento, QStringLiteral("111.444.777-35"));
    EXPECT_EQ(c.Id, 9960);
    EXPECT_EQ(Erro([&] { ValidarClienteAtendimento(C(), QStringLiteral("11144477700")); }),
              QStringLiteral("Número de CPF ou CNPJ inválido: 111.444.777-00"));
    // The check digits are valid here, so the refusal comes from the search for the person and not
    // from the number.
    EXPECT_EQ(Erro([&] { ValidarClienteAtendimento(C(), QStringLiteral("52998224725")); }),
              QStringLiteral("Cliente não cadastrado."));
    // No document means no customer: id 0 is returned and nothing is thrown.
    EXPECT_EQ(ValidarClienteAtendimento(C(), QString()).Id, 0);
}

} // namespace
