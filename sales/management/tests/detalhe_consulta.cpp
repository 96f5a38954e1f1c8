// The ticket detail's look-up on the database: the ticket row with its sale and settlement, the
// voucher through either link, the discounts of the three sources and the payments of the sale with
// the credit carried from the ticket it replaced, the BP-e, both NFS-e sources, the newest insurance
// and a key that names no ticket.

#include "detalhe_apoio.h"

#include "KyMessages.h"

namespace detalheTeste {
namespace {

using kyforms::Erro;

// The look-up tests run on the base fixture unchanged: its SetUp resets the database and seeds
// ticket 9901 before each one, so a test inserts only what it adds to that network and may reuse
// ids another test took. Each gets a fresh look-up object from Consultar. Results are mostly
// compared through Linhas as display texts, which pins row order, formatting and empty fields at
// once.
class ConsultaDetalheTeste : public DetalheTeste {};

// One ticket carries sale, settlement, discounts and payments together, and whole lists are
// compared, so a join that multiplied rows would show up as extra lines.
TEST_F(ConsultaDetalheTeste, PassagemComVendaAcertoDescontosEPagamentos)
{
    // Insert order matters where two rows compete: 'Pendente' goes in before 'Aprovado', and the
    // later one is expected below. Discount item 9982 belongs to the replaced ticket 0000000100,
    // so it must stay out of this ticket's discounts and count only in the credit carried over.
    // DescontoAgencia holds model and series padded with blanks while DescontoItem holds them
    // bare; both must match the same key.
    exec({
        // The card settlement of the sale's plan, and the sale's own card payment paid with cashback.
        "INSERT INTO PlanoPagto (Id, Descricao) VALUES (9992, 'CARTÃO')",
        "INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor, ValorPago) VALUES (9991, 9992, 100, 99.994)",
        "INSERT INTO VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id) VALUES (9951, 9991)",
        "INSERT INTO AcertoTEF (Id, Codigo, NumeroCartao, TipoCartao, Descricao, QtdParcela, Agencia)"
        " VALUES (9993, 'AC-55', '**** 1234', 1, 'VISA', 2, '0901')",
        "INSERT INTO PlanoAcertoTef (PlanoAcerto_Id, AcertoTEF_Id) VALUES (9991, 9993)",
        "INSERT INTO VendaPagamento (Id, Venda_Id, Tipo, Valor, PessoaEmpresa_Id)"
        " VALUES (9994, 9951, 'Cartão de crédito', 50, 9911)",
        "INSERT INTO VendaPagamentoItem (VendaPagamento_Id, CartaoNumero, Operacao, Operadora, QtdParcela)"
        " VALUES (9994, '**** 9876', 'Crédito', 'MASTER', 1)",
        "INSERT INTO VendaPagamentoSituacao (VendaPagamento_Id, Situacao) VALUES (9994, 'Pendente'), (9994, "
        "'Aprovado')",
        "INSERT INTO CarteiraDigital (Id, Pessoa_Id) VALUES (9995, 9921)",
        "INSERT INTO CarteiraDigitalItem (Id, CarteiraDigital_Id, Tipo, Referencia_Id, Valor)"
        " VALUES (9996, 9995, 'Cashback', 777, 10)",
        "INSERT INTO CarteiraDigitalItemVendaPagamento (CarteiraDigitalItem_Id, VendaPagamento_Id) VALUES (9996, 9994)",
        // The agency's discounts (an amount and a percentage), a coupon's net discount and a discount
        // item, which alone may be deleted.
        "INSERT INTO RoDaz.DescontoAgencia (Empresa, Modelo, Serie, Bilhete, TipoDesconto, NumeroRecibo, Desconto,"
        " DataCaixa, Agencia, Usuario, CodAutorizou, NomeAutorizou, DataGravou, HoraGravou) VALUES"
        " ('09911', '       BPR', '    1', '0000000123', 'Recurso', 'R-1', 5, '2030-03-11', '0901', '000077', '9',"
        "  'GERENTE', '2030-03-10', '09:20'),"
        " ('09911', '       BPR', '    1', '0000000123', 'Autorizado', 'R-2', 10, NULL, '0901', '000077', '9',"
        "  'GERENTE', '2030-03-10', '09:21')",
        "INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (9931, 'Usuário Cupom', 'CUPOM')",
        "INSERT INTO CupomDesconto (Id, Cupom, TipoDesconto, Seccionamento_Id, Usuario_Id)"
        " VALUES (9961, 'PROMO10', 1, 9901, 9931)",
        "INSERT INTO CupomDescontoItem (CupomDesconto_Id, MVDQA50_Id, DataHoraRegistro)"
        " VALUES (9961, 9901, '2030-03-10 09:16:00')",
        "INSERT INTO RoDaz.DescontoLiquido (MVDQA50_Id, ValorDesconto) VALUES (9901, 7.5)",
        "INSERT INTO RoDaz.Desconto (Id, Agencia, UsuarioZVD, DataGravacao, HoraGravacao)"
        " VALUES (9971, '0901', '000077', '2030-03-10', '09:18')",
        "INSERT INTO RoDaz.DescontoItem (Id, Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
        " VALUES (9981, 9971, '09911', 'BPR', '1', '0000000123', 'Efetivo', 3),"
        "        (9982, 9971, '09911', 'BPR', '1', '0000000100', 'Efetivo', 10)",
        // The ticket it replaced: 80 + 5 less its discount of 10.
        "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Tarifa, Seguro, TipoBilh, SitBilh)"
        " VALUES (9902, '09911', '       BPR', '    1', '0000000100', 80, 5, '01', 'S')",
        "INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) VALUES (9902, 9901, 3)",
    });
    // The key is filled field by field, without TChavePassagem::De, in the short lower-case form a
    // user might type. The stored row has 09911, a padded BPR and 0000000123, so finding it shows
    // that the look-up itself completes "9911", "bpr" and "123".
    auto c = Consultar(TChavePassagem{.Codigo = QStringLiteral("9911"),
                                      .Modelo = QStringLiteral("bpr"),
                                      .Serie = QStringLiteral("1"),
                                      .Bilhete = QStringLiteral("123")});
    // p refers to a dataset reached through c, so c has to stay alive while p is used.
    DataSet& p = *c->QPassagem();
    // Total adds fare, insurance, boarding fee, toll and both amounts of the complement: 100 + 5 +
    // 3 + 2 + 1,50 + 0,50 = 112,00. The NULL Balsa counts as nothing and the discounts do not
    // lower it. No confirming operator is seeded, hence the empty field before the total.
    EXPECT_EQ(Linhas(p, {"Empresa", "TipoBilhete", "Modelo", "Serie", "Bilhete", "Agencia", "Linha", "Sentido",
                         "TipoLinha", "ClassificacaoLinha", "OperadorEmissao", "OperadorConfirmacao", "Total",
                         "Venda_Id", "CodigoRecebimento", "CodigoRecebimentoVEXA"}),
              QStringList({"09911 - EMPRESA TESTE|01 - Normal|BPR|1|0000000123|0901 - AGÊNCIA CENTRO|"
                           "09901 - PONTA GROSSA x CURITIBA|Ida|Federal|Exclusiva|000077 - CARLOS||112,00|9951|AC-55|"
                           "9993"}));
    EXPECT_EQ(c->Acerto(), QStringLiteral("9993")) << "the card settlement's id stands before its code";

    // PorValor decides how Desconto is written: 5 with 1 gives "R$ 5,00", 10 with 0 gives
    // "10,00%". NumeroRecibo is the receipt for the agency's rows but the record's id for the
    // others, 9961 for the coupon and 9981 for the item. The coupon's user comes from Usuarios, so
    // he appears by user id instead of employee code. DataGravou is the recording date: R-1 shows
    // 10/03, not its cash date 11/03.
    EXPECT_EQ(Linhas(*c->QDesconto(), {"PodeExcluir", "PorValor", "TipoDesconto", "NumeroRecibo", "CupomDesconto",
                                       "Desconto", "Agencia", "Funcionario", "AutorizadoPor", "DataGravou"}),
              QStringList({"0|1|Recurso|R-1||R$ 5,00|0901 - AGÊNCIA CENTRO|000077 - CARLOS|9 - GERENTE|10/03/2030",
                           "0|0|Autorizado|R-2||10,00%|0901 - AGÊNCIA CENTRO|000077 - CARLOS|9 - GERENTE|10/03/2030",
                           "0|1|Líquida|9961|PROMO10|R$ 7,50|0901 - AGÊNCIA CENTRO|9931 - Usuário Cupom||10/03/2030",
                           "1|1|Efetivo|9981|PROMO10|R$ 3,00|0901 - AGÊNCIA CENTRO|000077 - CARLOS||10/03/2030"}));
    // The flag has to be in the dataset, since it tells which rows may be deleted, but its 0 or 1
    // is not for display.
    EXPECT_FALSE(c->QDesconto()->FieldByName("PodeExcluir").Visible());

    // Three sources feed this list in a fixed order: the plan's settlement, the sale's own
    // payment, then the replaced ticket's credit. The 99.994 paid is shown as 99,99. The card
    // payment takes reference 777 from the cashback item tied to it; rows without such an item
    // show 0 there.
    EXPECT_EQ(Linhas(*c->QPagamento(), {"FormaDePagamento", "Valor", "ValorPago", "NumeroCartao", "TipoCartao",
                                        "Descricao", "VendaPagamentoSituacao_Situacao", "QtdParcela", "Agencia",
                                        "CarteiraDigitalReferencia_Nome", "CarteiraDigitalReferencia_Id", "Empresa"}),
              QStringList({"9992 - CARTÃO|100,00|99,99|**** 1234|Crédito|VISA||2|0901||0|",
                           "Cartão de crédito|50,00|50|**** 9876|Crédito|MASTER|Aprovado|1||Venda|777|EMPRESA TESTE",
                           // 75 carried from the replaced ticket, less than this one's 107,50.
                           "09911 / BPR / 1 / 0000000100|75,00|75|||||0|||0|"}));

    // The deletion of a discount follows its right, and needs a discount to delete.
    EXPECT_TRUE(c->Botoes(true, true).ExcluirDescontoHabilitado);
    // Only the second argument differs from the call above and the discounts are the same, so this
    // argument alone withholds the deletion.
    EXPECT_FALSE(c->Botoes(true, false).ExcluirDescontoHabilitado);
    EXPECT_TRUE(c->Botoes(true, true).VendaVisivel);
    EXPECT_FALSE(c->Botoes(true, true).RequisicaoVisivel);
}

// Each ticket has just one of the two voucher links, so a look-up that followed a single link
// would lose the other ticket's voucher number.
TEST_F(ConsultaDetalheTeste, VoucherPelaEmissaoOuPelaReservaEPassagemSemComplemento)
{
    // Seguro is NULL for 9905 and the fees are zero for 9906, so the sum meets both forms of an
    // absent amount. 9905 has no sale at all, and 9906 reaches its sale 9952 only through
    // VendaItemBPe.
    exec({
        // 9905 issued from voucher 555, paid by the voucher's card; 9906 only reserved by voucher 556,
        // its settlement that of its BP-e sale; neither has a complement.
        "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa,"
        " TipoBilh, SitBilh) VALUES (9905, '09911', '       BPR', '    1', '0000000505', 50, NULL, 1, 2, 3, '01', 'N'),"
        " (9906, '09911', '   RESERVA', '99999', '0000000506', 40, 1, 0, 0, 0, '01', 'N')",
        "INSERT INTO Alp (Id, Numero, Tipo) VALUES (9961, 555, 'Agência'), (9971, 556, 'Agência')",
        "INSERT INTO AlpPassagem (Id, ALP_Id) VALUES (9962, 9961), (9972, 9971)",
        "INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (9962, 9905)",
        "INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (9972, 9906)",
        "INSERT INTO AcertoTEF (Id, Codigo) VALUES (9963, 'ALP-ACERTO')",
        "INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (9961, 9963)",
        "INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (9952, 'Passagem', 1)",
        "INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (9952, 9906)",
        "INSERT INTO VendaAcertoTEF (Venda_Id, NSU) VALUES (9952, 'NSU-9')",
    });
    // Each linha follows the field list passed to Linhas below. For 9905 the total is 50 + 1 + 2 +
    // 3 = 56,00 and the settlement is the voucher's. For 9906 it is 40 + 1 = 41,00 with the NSU of
    // its sale; ALP_Id stays empty for a mere reservation although the voucher's number 556 is
    // shown.
    const struct {
        const char *modelo, *serie, *bilhete, *linha;
    } casos[] = {
        {"BPR", "1", "505", "9961||555|ALP-ACERTO|56,00|0,00|0,00"},
        {"RESERVA", "99999", "506", "|9952|556|NSU-9|41,00|0,00|0,00"},
    };
    for (const auto& caso : casos) {
        auto c = Consultar(TChavePassagem::De(QStringLiteral("09911"), QString::fromLatin1(caso.modelo),
                                              QString::fromLatin1(caso.serie), QString::fromLatin1(caso.bilhete)));
        // The last two fields belong to the complement, which these tickets lack: they must read
        // 0,00 instead of empty, and the missing row must not turn the total into NULL.
        EXPECT_EQ(Linhas(*c->QPassagem(), {"ALP_Id", "Venda_Id", "ALP_Numero", "CodigoRecebimento", "Total",
                                           "TaxaServicoValor", "IntermediacaoValor"}),
                  QStringList({QString::fromLatin1(caso.linha)}))
            << caso.modelo;
    }
}

TEST_F(ConsultaDetalheTeste, BPeNFSeDasDuasOrigensESeguroMaisRecente)
{
    // VendaPassagemNFSe names a note by its id alone, and the note may lie in qbx.NFSe or
    // Orvita.NFSe; each id is put in just one of them. The reason column is named differently in
    // the two, and both must arrive as SituacaoMotivo. Tickets 9903 and 9904 have no row in
    // MVDQA50, so the insurance must be found from the links alone.
    exec({
        "INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id, Protocolo, ChaveAcesso)"
        " VALUES (9951, 9901, '141230000001', '41300399112233000155630010000001231000001230')",
        "INSERT INTO qbx.NFSe (Id, Situacao, SituacaoMotivo) VALUES (9997, 'Autorizada', NULL)",
        "INSERT INTO Orvita.NFSe (Id, Situacao, Motivo_Situacao) VALUES (9998, 'Pendente', 'Aguardando prefeitura')",
        "INSERT INTO VendaPassagemNFSe (Venda_Id, MVDQA50_Id, NFSe_Id, TipoNota, Nome) VALUES"
        " (9951, 9901, 9997, 'Passagem', 'ANA PASSAGEIRA'), (9951, 9901, 9998, 'Taxa de serviço', 'ANA PASSAGEIRA')",
        // Two insurance tickets linked to it: the newer one's registrations count.
        "INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) VALUES (9901, 9903, 11),"
        " (9901, 9904, 11)",
        "INSERT INTO SeguroViagemCertificado (Id, EmpresaCodigo, Serie, Certificado, NumeroSorte)"
        " VALUES (9941, '09911', 'A', 'C-1', '12345'), (9942, '09911', 'A', 'C-2', '54321')",
        "INSERT INTO SeguroViagemPassagem (Id, Passagem_Id, SeguroViagemCertificado_Id, ValorReferencia)"
        " VALUES (9943, 9903, 9941, 3), (9944, 9904, 9942, 4)",
        "INSERT INTO SeguroViagemPassagemCancelamento (SeguroViagemPassagem_Id, DataHoraRegistro)"
        " VALUES (9944, '2030-03-12 10:00:00')",
        "INSERT INTO SeguroViagemCertificadoModelo (PoderConcedente_Id, EmpresaCodigo, Modelo)"
        " VALUES (9901, '09911', 'ANTIGO'), (9901, '09911', 'MODELO 2030')",
    });
    auto c = Consultar();
    // The sale already held the ticket as a fiscal-printer item; the BP-e item added beside it
    // must be enough here, and must be listed once.
    EXPECT_TRUE(c->TemBPe());
    EXPECT_EQ(Linhas(*c->QBPe(), {"Protocolo", "ChaveAcesso"}),
              QStringList({"141230000001|41300399112233000155630010000001231000001230"}));
    EXPECT_TRUE(c->TemNFSe());
    EXPECT_EQ(Linhas(*c->QNFSe(), {"TipoNota", "Situacao", "SituacaoMotivo", "NFSe_Id"}),
              QStringList({"Passagem|Autorizada||9997", "Taxa de serviço|Pendente|Aguardando prefeitura|9998"}));
    EXPECT_FALSE(c->QNFSe()->FieldByName("XML").Visible());
    EXPECT_TRUE(c->TemSeguroViagem());
    // The later insurance is taken whole: ticket 9904, certificate C-2 and its cancellation, with
    // nothing mixed in from C-1. Modelo likewise takes the later of two rows for company 09911 and
    // authority 9901, which the ticket reaches through its line.
    EXPECT_EQ(
        Linhas(*c->QSeguroViagem(), {"Passagem_Id", "Certificado", "NumeroSorte", "DataHoraCancelamento", "Modelo"}),
        QStringList({"9904|C-2|54321|12/03/2030 10:00:00|MODELO 2030"}));
}

TEST_F(ConsultaDetalheTeste, ChaveSemPassagemRecusadaSemTocarNoQueSeMostrava)
{
    // A successful look-up comes first, so that there is something for the refused ones to leave
    // untouched.
    auto c = Consultar();
    TKyZReadOnlyQuery* antes = c->QPassagem();
    EXPECT_EQ(Erro([&] { c->Consultar(TChavePassagem::De("09911", "BPR", "1", "124")); }),
              detalhePassagem::SPassagemInexistente);
    // The query object's identity is compared, not its rows: whoever holds the pointer must still
    // have a valid dataset after a refusal. The ticket therefore has to be found before anything
    // shown is replaced.
    EXPECT_EQ(c->QPassagem(), antes);
    // The id must go on naming the ticket the datasets show, or the two would disagree after a
    // refused key.
    EXPECT_EQ(c->Passagem_Id(), 9901);
    // Another company's ticket of the same number is another ticket.
    EXPECT_EQ(Erro([&] { c->Consultar(TChavePassagem::De("09912", "BPR", "1", "123")); }),
              detalhePassagem::SPassagemInexistente);
}

} // namespace
} // namespace detalheTeste
