// The agent cash closing read back as text pages: two companies with their kinds, payment forms,
// a returned ticket, a tele-sale and a fare of six digits, the vouchers (one expense of
// 1.000,00), a rebooking, a parcel and the discounts, with and
// without the detail listing; the refusal when the agent sold nothing.

#include "FechamentoCaixaAgente.h"

#include "relatorios_apoio.h"

namespace relatoriosFechamento {

using namespace relatoriosApoio;

// Every test starts from the same full day of agent 000950, written anew by SetUp. The golden
// files depend on all of these rows, so changing an amount, a date or a flag here can change both
// of them.
class RelatoriosFechamento : public ::testing::Test {
protected:
    // Runs once after the last test of the suite, so the data module is shared by the tests and
    // not rebuilt for each.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        Base();
        // Ticket 100 keeps the default fare of 50. The tickets after it vary one or two columns
        // each, so that kinds, sale forms and states can be told apart in the print.
        Passagem({{"TipVenda", "'4'"}});
        Passagem({{"Bilhete", "'0000000101'"}, {"TipoBilh", "'11'"}, {"TipVenda", "'2'"}, {"Tarifa", "0"}});
        Passagem({{"Bilhete", "'0000000102'"}, {"TipoBilh", "'02'"}, {"CodOrig", "'0902'"}, {"TipVenda", "'1'"}});
        Passagem({{"Bilhete", "'0000000103'"}, {"SitBilh", "'C'"}});
        Passagem({{"Bilhete", "'0000000104'"}, {"SitBilh", "'D'"}, {"TipVenda", "'3'"}});
        Passagem({{"Bilhete", "'0000000105'"}, {"TipoBilh", "'12'"}, {"TipVenda", "'1'"}});
        // With the fare at 123456.78 this is the widest ticket amount of the day, the one that
        // tries the column widths ExpectInteiro looks at.
        Passagem({{"Bilhete", "'0000000106'"}, {"Tarifa", "123456.78"}, {"TipVenda", "'5'"}});
        Passagem({{"Codigo", "'00092'"},
                  {"Bilhete", "'0000000300'"},
                  {"TipoBilh", "'03'"},
                  {"CodOrig", "'0902'"},
                  {"TipVenda", "'1'"}});
        // Another agent's ticket, a courtesy and a ticket of the next day stay out.
        Passagem({{"Bilhete", "'0000000200'"}, {"Operador", "'000960'"}});
        // The model is padded on the left to ten characters like the default one, so comparing it
        // with a bare CORTESIA would not match.
        Passagem({{"Bilhete", "'0000000201'"}, {"Modelo", "'  CORTESIA'"}});
        Passagem({{"Bilhete", "'0000000202'"}, {"Venda", "'2030-05-03'"}});
        // The surcharge of the temporary ticket joins "Outros".
        Exec(QStringLiteral("INSERT INTO PassagemTemp (A50Codigo, A50cModelo, A50cSerie, A50cBilhete, ValorAcrescimo)"
                            " VALUES ('00091', '        13', '    A', '0000000100', 4.25)"));
        // Voucher 1 is an ordinary one, voucher 2 is for an elderly passenger and is returned
        // below, and voucher 3 is not confirmed. Numero runs against Id (70 belongs to Id 2), so
        // ordering by one or by the other gives different listings.
        Exec(QStringLiteral(
            "INSERT INTO Alp (Id, Numero, Tipo, DataOperacao, Idoso, Confirmada, Informatizada,"
            " Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino, Pessoa_Id_AgenteEmitente,"
            " ValorDespesa, ValorDinheiro) VALUES (1, 71, 'Agência', '2030-05-02', 0, 1, 1, 91, 93, 95, 5, 10),"
            " (2, 70, 'Agência', '2030-05-02', 1, 1, 1, 91, 92, 95, 1000, 0),"
            " (3, 72, 'Agência', '2030-05-02', 0, 0, 1, 91, 92, 95, 0, 0)"));
        // Voucher 1 holds two passages at 40, so its fare counts 80 only if Quantidade is
        // multiplied in; voucher 2 holds one at 33.33.
        Exec(QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade) VALUES"
                            " (1, 1, 40, 1, 2, 2), (2, 2, 33.33, 1, 2, 1)"));
        // The discounts mix net and full fare with effective and authorised, and the one of 0.01
        // shows up any loss of a cent.
        Exec(QStringLiteral(
            "INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Valor, TipoTarifa, Tipo) VALUES"
            " (1, 4, 'Líquida', 'Efetivo'), (1, 3, 'Cheia', 'Autorizado'), (2, 0.01, 'Cheia', 'Efetivo')"));
        Exec(QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (1, 0.5)"));
        Exec(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id) VALUES (2)"));
        Exec(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataRegistro, HoraRegistro, Seccionamento_Id,"
                            " Pessoa_Id_Vendedor) VALUES (1, 'Venda', 1, '2030-05-02', '09:30:00', 91, 95),"
                            " (2, 'Venda', 1, '2030-05-02', '09:40:00', 91, 95)"));
        // Sale 2 is cancelled, so its rebooking of 9 stands against the 7.5 of sale 1, which
        // remains valid.
        Exec(QStringLiteral("INSERT INTO VendaCancelamento (Venda_Id) VALUES (2)"));
        // The ticket's Id is given by the database, so it is looked up by number. The tickets must
        // already be there: with no match the insert would add no row and raise no error.
        Exec(QStringLiteral("INSERT INTO VendaRemarcacao (Venda_Id, Mvdqa50_Id, Valor) SELECT 1, Id, 7.5"
                            " FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000100'"));
        Exec(QStringLiteral("INSERT INTO VendaRemarcacao (Venda_Id, Mvdqa50_Id, Valor) SELECT 2, Id, 9"
                            " FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000101'"));
        Exec(QStringLiteral("INSERT INTO Encomenda (Id, Confirmada, DataRegistro, Seccionamento_Id_AgenciaEmitente,"
                            " Pessoa_Id_AgenteEmitente, ValorTarifa) VALUES (5, 1, '2030-05-02', 91, 95, 25),"
                            " (6, 1, '2030-05-02', 91, 95, 12)"));
        Exec(QStringLiteral("INSERT INTO EncomendaExpedicao (Encomenda_Id, Seccionamento_Id_Inicial,"
                            " Seccionamento_Id_Final) VALUES (5, 91, 93), (6, 91, 92)"));
        // Parcel 6, of 12, is returned; parcel 5, of 25, is not.
        Exec(QStringLiteral("INSERT INTO EncomendaDevolucao (Encomenda_Id) VALUES (6)"));
        Exec(QStringLiteral("INSERT INTO RoDaz.Desconto (Id, Agencia, UsuarioZVD, DataGravacao) VALUES"
                            " (1, '0901', '000950', '2030-05-02')"));
        // The items name tickets 1 and 2, which are not among the day's tickets, so they reach the
        // agent only through the header row's Agencia and UsuarioZVD.
        Exec(QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                            " ValorDesconto) VALUES (1, '00091', '13', 'A', '1', 'Efetivo', 2.5),"
                            " (1, '00091', '13', 'A', '2', 'Autorizado', 1.25)"));
    }

    // The period is the single day 2030-05-02. Emissao is fixed because a clock reading would
    // change the printed text on every run.
    static TFechamentoCaixaAgente Param(bool Detalhado)
    {
        TFechamentoCaixaAgente p;
        p.Agencia = QStringLiteral("0901");
        p.AgenciaNome = QStringLiteral("AGÊNCIA A");
        p.Operador = QStringLiteral("000950");
        p.OperadorNome = QStringLiteral("AGENTE UM");
        p.DataInicial = p.DataFinal = TDateTime::fromDate(2030, 5, 2);
        p.Detalhado = Detalhado;
        p.NomeEmpresaSistema = QStringLiteral("VIAÇÃO ZZ LTDA");
        p.Emissao = QDateTime(QDate(2030, 5, 3), QTime(7, 45));
        return p;
    }
};

// The page (from 1) of the first text that holds `trecho`; 0 when none does.
int PaginaDe(const TextJob& job, const QString& trecho)
{
    // Each run is searched by itself, so a text split between two runs is not found.
    for (std::size_t p = 0; p < job.pages().size(); ++p)
        for (const TextRun& r : job.pages()[p].runs)
            if (r.text.contains(trecho))
                return int(p) + 1;
    return 0;
}

// Every amount whole on paper, and the summary on one page with the signatures under it.
void ExpectInteiro(const TextJob& job)
{
    EXPECT_FALSE(Texto(job).contains("??"));
    const int resumo = PaginaDe(job, QStringLiteral("Discrimina"));
    // Without this check a print lacking all three texts would pass, since 0 equals 0. With it, a
    // missing signature line gives 0 and fails against the summary's page.
    EXPECT_GT(resumo, 0);
    EXPECT_EQ(PaginaDe(job, QStringLiteral("Data                Agente")), resumo);
    EXPECT_EQ(PaginaDe(job, QStringLiteral("____/____/____")), resumo);
}

TEST_F(RelatoriosFechamento, ResumoSemDetalhe)
{
    TextJob job;
    ImprimirFechamentoCaixaAgente(C(), Param(false), Nomes(), job);
    ExpectInteiro(job);
    ExpectGolden(Texto(job), QStringLiteral("finance/agency/tests/golden/fechamento_caixa.txt"));
}

// Same rows and period as ResumoSemDetalhe; only Detalhado differs, so a difference between the
// two golden files comes from the listing.
TEST_F(RelatoriosFechamento, DetalhadoComEncomendas)
{
    TextJob job;
    ImprimirFechamentoCaixaAgente(C(), Param(true), Nomes(), job);
    ExpectInteiro(job);
    ExpectGolden(Texto(job), QStringLiteral("finance/agency/tests/golden/fechamento_caixa_detalhado.txt"));
}

TEST_F(RelatoriosFechamento, NadaVendidoNaoImprime)
{
    TFechamentoCaixaAgente p = Param(false);
    // No ticket or person carries the code 000999, while the agency and the day do have sales, so
    // the refusal must come from the agent filter.
    p.Operador = QStringLiteral("000999");
    TextJob job;
    EXPECT_EQ(ErroDe([&] { ImprimirFechamentoCaixaAgente(C(), p, Nomes(), job); }),
              QStringLiteral("Nenhum registro encontrado."));
    // The refusal must leave the job neither open nor holding pages, so the caller has nothing to
    // close or discard.
    EXPECT_FALSE(job.isOpen());
    EXPECT_TRUE(job.pages().empty());
}

// The names read from the data module: a line's description, a section's and a company's name.
TEST_F(RelatoriosFechamento, NomesDoBancoUmaVez)
{
    // Called for its effect alone, before NomesDoBanco needs the data module.
    kyforms::DmDeTeste();
    const TNomesAgencia n = NomesDoBanco();
    EXPECT_EQ(n.Seccionamento(QStringLiteral("0903")), QStringLiteral("POSTO C"));
    EXPECT_EQ(n.Empresa(QStringLiteral("00092")), QStringLiteral("YY"));
    // The row is renamed after 0903 was already asked for. The same object must still answer POSTO
    // C, which shows that a name once read is kept and not queried again.
    Exec(QStringLiteral("UPDATE Seccionamento SET Nome = 'OUTRO' WHERE Codigo = '0903'"));
    EXPECT_EQ(n.Seccionamento(QStringLiteral("0903")), QStringLiteral("POSTO C"));
}

} // namespace relatoriosFechamento
