// The voucher query on the private server: each filter over the fixture's eight vouchers, a
// voucher's values counted once whatever its reservations and issued tickets, the sold vouchers by
// either travel date, the refusals of the parameters page, and the totals plain and by company.

#include "consultaalp_apoio.h"

#include "KyFormTest.h"

namespace consultaAlpTeste {
namespace {

using kyforms::Erro;

// The fixture's vouchers by number: 2 has none, then 6 (5), 3 (7), 1 (101), 4, 5, 7, 8 (102 to 105).
TEST_F(ConsultaAlpTest, CadaFiltroListaSoOsSeus)
{
    // Each case changes a fresh FiltroBase() and is compared with the text of Vouchers(), so it
    // checks the order of the rows as well as which vouchers are listed.
    struct Caso {
        const char* nome;
        std::function<void(TFiltroConsultaAlp&)> filtro;
        const char* vouchers;
    };
    // Day dia of month m in 2030. The cases that use it capture it by reference, so it has to be
    // declared before them and outlive them.
    const auto d = [](int m, int dia) { return TDateTime::fromDate(2030, m, dia); };
    const Caso casos[] = {
        {"todos", [](TFiltroConsultaAlp&) {}, "2,6,3,1,4,5,7,8"},
        {"tipo", [](TFiltroConsultaAlp& f) { f.Tipo = QStringLiteral("Internet"); }, "3"},
        {"manual", [](TFiltroConsultaAlp& f) { f.Informatizada = QStringLiteral("NÃO"); }, "6"},
        {"informatizada", [](TFiltroConsultaAlp& f) { f.Informatizada = QStringLiteral("SIM"); }, "2,3,1,4,5,7,8"},
        {"número", [](TFiltroConsultaAlp& f) { f.TemNumero = true, f.Numero = 101; }, "1"},
        {"emitente sem zeros", [](TFiltroConsultaAlp& f) { f.AgenciaEmitente = QStringLiteral("2"); }, "2"},
        {"destino", [](TFiltroConsultaAlp& f) { f.AgenciaDestino = QStringLiteral("0001"); }, "2,3"},
        {"emissão", [&](TFiltroConsultaAlp& f) { f.EmissaoInicial = d(1, 11), f.EmissaoFinal = d(1, 13); }, "2,6,5"},
        {"lista de emitentes",
         [](TFiltroConsultaAlp& f) {
             // These are Seccionamento ids, not agency codes: 9803 is the web site (9999) and 9802
             // Ponta Grossa (0002). The result keeps its own order by number, whatever the order
             // of the ids here, so voucher 2 comes before 3.
             f.AgenciasEmitentes = {9803, 9802};
         },
         "2,3"},
        {"vencidas ocultas", [](TFiltroConsultaAlp& f) { f.PodeVencida = false; }, "2,6,3,1,4,7,8"},
        // Two reservations in the period list their voucher once.
        {"viagem das reservas", [&](TFiltroConsultaAlp& f) { f.ViagemInicial = d(2, 1), f.ViagemFinal = d(2, 2); },
         "1"},
        {"viagem só inicial", [&](TFiltroConsultaAlp& f) { f.ViagemInicial = d(2, 3); }, "4,8"},
        {"cliente", [](TFiltroConsultaAlp& f) { f.Cliente_Id = 9801; }, "1"},
        // A typed "_" is a character, not any character.
        {"passageiro", [](TFiltroConsultaAlp& f) { f.Passageiro = QStringLiteral("MARIA_"); }, "2"},
        {"passageiro cadastrado", [](TFiltroConsultaAlp& f) { f.Passageiro = QStringLiteral("JOSE"); }, "3"},
        {"devolvida", [](TFiltroConsultaAlp& f) { f.Situacao = QStringLiteral("DEVOLVIDA"); }, "4"},
        {"concluída", [](TFiltroConsultaAlp& f) { f.Situacao = QStringLiteral("CONCLUÍDA"); }, "3"},
        {"confirmada", [](TFiltroConsultaAlp& f) { f.Situacao = QStringLiteral("CONFIRMADA"); }, "6,1,5,7,8"},
        {"não confirmada", [](TFiltroConsultaAlp& f) { f.Situacao = QStringLiteral("NÃO CONFIRMADA"); }, "2"},
        {"vendidas", [](TFiltroConsultaAlp& f) { f.Situacao = QStringLiteral("VENDIDAS"); }, "6,3,1,4,5,7,8"},
        {"sem contestadas", [](TFiltroConsultaAlp& f) { f.ConsiderarContestadas = false; }, "2,3,1,4,5,7,8"},
        {"pagamento por link", [](TFiltroConsultaAlp& f) { f.SomentePagamentoLink = true; }, "3"},
        {"autorização",
         [](TFiltroConsultaAlp& f) {
             // The blanks around the number belong to the case: it must still match the stored
             // AUT-77. The type has to be set too, because the query refuses an authorization
             // number with any type but Internet.
             f.Tipo = QStringLiteral("Internet"), f.NumeroAutorizacao = QStringLiteral(" AUT-77 ");
         },
         "3"},
        {"autorização cancelada",
         [](TFiltroConsultaAlp& f) {
             // AUT-70 belongs to voucher 3 as well, but on a transaction with Situacao 'CAN'; only
             // the number of the 'CON' one finds the voucher, so the list is empty.
             f.Tipo = QStringLiteral("Internet"), f.NumeroAutorizacao = QStringLiteral("AUT-70");
         },
         ""},
        {"impresso manual", [](TFiltroConsultaAlp& f) { f.ImpressoALP_Numero = QStringLiteral("555"); }, "6"},
        {"por empresa", [](TFiltroConsultaAlp& f) { f.PorEmpresa = true; }, "2,6,4,5,7,1,3,8"},
    };
    for (const Caso& c : casos) {
        // Built anew in each pass, so that a field set by one case cannot narrow the next.
        TFiltroConsultaAlp f = FiltroBase();
        c.filtro(f);
        auto r = Consultar(f);
        EXPECT_EQ(Vouchers(*r), QString::fromUtf8(c.vouchers)) << c.nome;
    }
}

// The plain joins would multiply line A by its two reservations and two issued tickets; each
// value is the voucher's own.
TEST_F(ConsultaAlpTest, UmVoucherSomaCadaLinhaUmaVez)
{
    auto r = Consultar(FiltroBase());
    Ir(*r, 1);
    // Reads the row the cursor is on at the time of the call, so the same lambda serves voucher 1
    // here and the others after each Ir.
    const auto dinheiro = [&r](const char* c) { return r->FieldByName(c).AsCurrency(); };
    // Line A gives 3 x (100 + 5 + 3 + 2 - 10) = 300 and line B 1 x 50. The NULL insurance and
    // boarding fee of line B must count as zero, or its 50 would be lost.
    EXPECT_EQ(dinheiro("TotalPassagemVendido"), Currency(350));
    EXPECT_EQ(dinheiro("Total"), Currency(355)) << "the expense, and no discount term";
    EXPECT_EQ(dinheiro("TotalPassagemEmitido"), Currency(250)) << "2 tickets of line A and 1 of line B";
    // 3 tickets x 7 sold and, below, 2 x 7 issued. Line B has a NULL intermediation and adds
    // nothing to either.
    EXPECT_EQ(dinheiro("TotalIntermediacaoVendido"), Currency(21));
    EXPECT_EQ(dinheiro("TotalIntermediacaoEmitido"), Currency(14));
    EXPECT_EQ(r->FieldByName("QtdBilheteVendido").AsInteger(), 4);
    EXPECT_EQ(r->FieldByName("QtdBilheteEmitido").AsInteger(), 3);
    // 3 of the 4 tickets are issued. None issued gives PENDENTE and all of them EMITIDO, as the
    // cases below show.
    EXPECT_EQ(r->FieldByName("BilheteEmitido").AsString(), QStringLiteral("PARCIALMENTE"));
    EXPECT_EQ(r->FieldByName("Situacao").AsString(), QStringLiteral("CONFIRMADA"));
    EXPECT_EQ(r->FieldByName("Cliente_Nome").AsString(), QStringLiteral("ANA CLIENTE"));
    // This column joins code and name with a bare hyphen, while the partner's and the
    // counter-entry's agency have blanks around it.
    EXPECT_EQ(r->FieldByName("AgenciaEmitente_Nome").AsString(), QStringLiteral("0001-CURITIBA"));
    // Comes from the PessoaParceiro row of client 9801, which points to Seccionamento 9802; the
    // next column is that agency's town and state.
    EXPECT_EQ(r->FieldByName("Parceiro_SeccionamentoResponsavel").AsString(), QStringLiteral("0002 - PONTA GROSSA"));
    EXPECT_EQ(r->FieldByName("Parceiro_LocalidadeResponsavel").AsString(), QStringLiteral("PONTA GROSSA / PR"));
    // Repeats the issue dates of the filter, not those of the vouchers found, with years of two
    // digits.
    EXPECT_EQ(r->FieldByName("Periodo").AsString(), QStringLiteral("01/01/30 até 31/12/30"));
    EXPECT_EQ(r->FieldByName("Total").DataType(), ftBCD) << "money stays exact";

    // The derived situations and issue states of the others, with their columns.
    struct Caso {
        int voucher;
        const char* situacao;
        const char* emitido;
        // Total, ExisteLinkPagamento and ALP_NumeroAutorizacao joined by bars. Voucher 2 has no
        // lines, so its 35 is expense 5 plus cash 30; voucher 4 is 2 x 40; voucher 7 is 10 - 30
        // and stays negative.
        const char* extra;
    } casos[] = {
        {2, "NÃO CONFIRMADA", "PENDENTE", "35|NÃO|"},
        {3, "CONCLUÍDA", "EMITIDO", "80|SIM|AUT-77"},
        // The refund wins over the counter-entry.
        {4, "DEVOLVIDA", "PENDENTE", "80|NÃO|"},
        {7, "CONFIRMADA", "PENDENTE", "-20|NÃO|"},
    };
    for (const Caso& c : casos) {
        Ir(*r, c.voucher);
        EXPECT_EQ(r->FieldByName("Situacao").AsString(), QString::fromUtf8(c.situacao)) << c.voucher;
        EXPECT_EQ(r->FieldByName("BilheteEmitido").AsString(), QString::fromUtf8(c.emitido)) << c.voucher;
        EXPECT_EQ(QStringList({dinheiro("Total").toString(), r->FieldByName("ExisteLinkPagamento").AsString(),
                               r->FieldByName("ALP_NumeroAutorizacao").AsString()})
                      .join(QLatin1Char('|')),
                  QString::fromUtf8(c.extra))
            << c.voucher;
    }
    // Voucher 3 has no typed passenger, only Pessoa_Id_Destino 9802, so the name has to come from
    // the registered person.
    Ir(*r, 3);
    EXPECT_EQ(r->FieldByName("Passageiro_Nome").AsString(), QStringLiteral("JOSE RIBEIRO"));
    EXPECT_EQ(r->FieldByName("AgenciaContraPartida").AsString(), QStringLiteral("0002 - PONTA GROSSA"));
    EXPECT_EQ(r->FieldByName("DataOperacaoContraPartida").AsDateTime(), TDateTime::fromDate(2030, 1, 20));
}

// "VENDIDAS" with both travel dates takes an issued ticket's trip as well as a reservation's,
// beside the other filters; with one date only the reservations count.
TEST_F(ConsultaAlpTest, VendidasPelaViagemDoBilheteEmitidoOuDaReserva)
{
    TFiltroConsultaAlp f = FiltroBase();
    f.Situacao = QStringLiteral("VENDIDAS");
    // In April only voucher 8 has a ticket, the one issued for the 10th. No reservation falls in
    // the month, so the row can come from the issued ticket alone.
    f.ViagemInicial = TDateTime::fromDate(2030, 4, 1);
    f.ViagemFinal = TDateTime::fromDate(2030, 4, 30);
    EXPECT_EQ(Vouchers(*Consultar(f)), QStringLiteral("8")) << "its reservation travels in May";
    // The same filter is changed step by step from here on. The type must bind the issued-ticket
    // test too: Agência keeps voucher 8, and Internet has to leave nothing.
    f.Tipo = QStringLiteral("Agência");
    EXPECT_EQ(Vouchers(*Consultar(f)), QStringLiteral("8"));
    f.Tipo = QStringLiteral("Internet");
    EXPECT_EQ(Vouchers(*Consultar(f)), QString());
    f.Tipo.clear();
    // From 1 February to 30 April voucher 3 enters by its ticket issued for 5 February, having no
    // reservation, and voucher 4 by its reservation of 3 February, having no issued ticket.
    f.ViagemInicial = TDateTime::fromDate(2030, 2, 1);
    EXPECT_EQ(Vouchers(*Consultar(f)), QStringLiteral("3,1,4,8")) << "issued in February and April, 4 reserved";
    f.Situacao = QStringLiteral("CONFIRMADA");
    // Voucher 8 is also CONFIRMADA and has its ticket issued for 10 April, yet it drops out
    // because its reservation is for 1 May. Vouchers 3 and 4 go by their situation, CONCLUÍDA and
    // DEVOLVIDA.
    EXPECT_EQ(Vouchers(*Consultar(f)), QStringLiteral("1")) << "other situations test the reservations alone";

    f.Situacao = QStringLiteral("VENDIDAS");
    // An empty TDateTime means no initial date. Voucher 3 now leaves, as it has no reservation,
    // and so does 8, whose reservation is after the final date.
    f.ViagemInicial = TDateTime();
    EXPECT_EQ(Vouchers(*Consultar(f)), QStringLiteral("1,4")) << "reservations up to 30 April only";
}

// Erro gives the text of the refusal, or nullopt when the query opens, so each check tells a
// refusal from a query that merely finds nothing.
TEST_F(ConsultaAlpTest, NumeroDeAutorizacaoSoComOTipoInternet)
{
    const QString recusa =
        QStringLiteral("É permitido filtrar pelo número de autorização somente as ALPs do tipo Internet.");
    TFiltroConsultaAlp f = FiltroBase();
    f.NumeroAutorizacao = QStringLiteral("AUT-77");
    // The empty type, which lists every type, is refused like the named ones: the number needs
    // Internet chosen explicitly.
    for (const char* tipo : {"", "Agência", "Televenda", "Requisitada"}) {
        f.Tipo = QString::fromUtf8(tipo);
        EXPECT_EQ(Erro([&] { Consultar(f); }), recusa) << tipo;
    }
    f.Tipo = QStringLiteral("Internet");
    EXPECT_EQ(Erro([&] { Consultar(f); }), std::nullopt);
    f.NumeroAutorizacao = QStringLiteral("  ");
    f.Tipo = QStringLiteral("Agência");
    EXPECT_EQ(Erro([&] { Consultar(f); }), std::nullopt) << "a blank number is none";

    // With payments by link the type "Internet" is not offered, so a number is always refused.
    EXPECT_EQ(TiposConsultaAlp(true), (QStringList{QStringLiteral("Agência"), QStringLiteral("Televenda")}));
    // TipoMantido keeps the chosen type while the list for that payment option still offers it and
    // otherwise clears it, so Internet survives only with false.
    EXPECT_EQ(TipoMantido(QStringLiteral("Televenda"), true), QStringLiteral("Televenda"));
    EXPECT_EQ(TipoMantido(QStringLiteral("Internet"), true), QString());
    EXPECT_EQ(TipoMantido(QStringLiteral("Internet"), false), QStringLiteral("Internet"));
}

// A period needs a start and an end, and each may be an issue or a travel date: issue from the
// 10th with travel up to the 10th is complete. A voucher or form number alone needs no dates.
TEST_F(ConsultaAlpTest, DatasDeEmissaoAoDeixarOsParametros)
{
    struct Caso {
        const char* nome;
        std::function<void(TFiltroConsultaAlp&)> filtro;
        // The first date found missing, the initial one before the final: with neither filled, or
        // with only the final one, the answer is Inicial.
        TFaltaEmissao falta;
    };
    const TDateTime dia = TDateTime::fromDate(2030, 1, 10);
    const Caso casos[] = {
        {"nada", [](TFiltroConsultaAlp&) {}, TFaltaEmissao::Inicial},
        {"viagem inicial", [&](TFiltroConsultaAlp& f) { f.ViagemInicial = dia; }, TFaltaEmissao::Final},
        {"emissão inicial", [&](TFiltroConsultaAlp& f) { f.EmissaoInicial = dia; }, TFaltaEmissao::Final},
        {"emissão inicial e viagem final", [&](TFiltroConsultaAlp& f) { f.EmissaoInicial = dia, f.ViagemFinal = dia; },
         TFaltaEmissao::Nenhuma},
        {"final sem inicial", [&](TFiltroConsultaAlp& f) { f.EmissaoFinal = dia; }, TFaltaEmissao::Inicial},
        {"número sozinho", [](TFiltroConsultaAlp& f) { f.TemNumero = true, f.Numero = 0; }, TFaltaEmissao::Nenhuma},
        {"impresso sozinho", [](TFiltroConsultaAlp& f) { f.ImpressoCP_Numero = QStringLiteral("9"); },
         TFaltaEmissao::Nenhuma},
    };
    for (const Caso& c : casos) {
        // Starts empty and not from FiltroBase(), which fills both issue dates and would leave
        // nothing missing.
        TFiltroConsultaAlp f;
        c.filtro(f);
        EXPECT_EQ(FaltaDataEmissao(f), c.falta) << c.nome;
    }
    EXPECT_EQ(MensagemFaltaEmissao(TFaltaEmissao::Inicial),
              QStringLiteral("O campo 'Emissão inicial' não pode ficar em branco."));
    EXPECT_EQ(MensagemFaltaEmissao(TFaltaEmissao::Final),
              QStringLiteral("O campo 'Emissão final' não pode ficar em branco."));
}

TEST_F(ConsultaAlpTest, AgenciaEClienteDosParametros)
{
    SqlConnection& c = DM->Connection;
    // The code is filled with zeros to four digits before the search, so "2" finds 0002; the
    // refusal below shows 77 as 0077 for the same reason.
    EXPECT_EQ(NomeAgenciaConsulta(c, QStringLiteral("2")), QStringLiteral("PONTA GROSSA"));
    // An empty code is no agency chosen: it gives an empty name and no refusal.
    EXPECT_EQ(NomeAgenciaConsulta(c, QString()), QString());
    EXPECT_EQ(Erro([&] { NomeAgenciaConsulta(c, QStringLiteral("77")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0077"));
    // The quotes are part of the code looked up. The text is longer than four digits, so it
    // returns unpadded in the refusal and must not match agency 0001.
    EXPECT_EQ(Erro([&] { NomeAgenciaConsulta(c, QStringLiteral("0001' OR '1' = '1")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0001' OR '1' = '1"));

    // Wrong check digits are refused before the client is looked up. 123.456.789-09 passes that
    // test: its weighted sums 210 and 255 leave 1 and 2 when divided by 11, which gives the digits
    // 0 and 9, so it fails only as not registered.
    struct Caso {
        const char* texto;
        const char* resultado; // document|id|name, or the refusal
    } casos[] = {
        {"84620517380", "846.205.173-80|9801|ANA CLIENTE"},
        {" 846.205.173-80 ", "846.205.173-80|9801|ANA CLIENTE"},
        {"11.222.333/0001-81", "11.222.333/0001-81|9803|TURISMO LTDA"},
        {"", "|0|"},
        {"123.456.789-00", "Número de CPF ou CNPJ inválido: 123.456.789-00"},
        {"1234", "Número de CPF ou CNPJ inválido: 1234"},
        {"123.456.789-09", "Cliente não cadastrado."},
        {"11.444.777/0001-61", "Cliente não cadastrado."},
    };
    for (const Caso& k : casos) {
        // Holds the client found or the text of the refusal, so one expected column serves both.
        // The document comes back punctuated even when typed as bare digits, and an empty text
        // gives Id 0.
        QString r;
        if (auto e = Erro([&] {
                const TClienteConsultaAlp cl = ClienteConsultaAlp(c, QString::fromUtf8(k.texto));
                r = QStringList({cl.Documento, QString::number(cl.Id), cl.Nome}).join(QLatin1Char('|'));
            }))
            r = *e;
        EXPECT_EQ(r, QString::fromUtf8(k.resultado)) << k.texto;
    }
}

// Rows sold for more than 0 alone make the totals; a voucher sold below 0 adds not even its
// intermediation.
TEST_F(ConsultaAlpTest, TotaisDaPaginaDeResultado)
{
    auto r = Consultar(FiltroBase());
    const TTotaisConsultaAlp t = TotalizarConsultaAlp(*r);
    // Issued: 250 (1) + 80 (3) + 30 (8); pending: 100 (1) + 80 (4) + 60 (5) + 20 (6) + 30 (8).
    EXPECT_EQ(t.Passagem.Emitida, Currency(360));
    EXPECT_EQ(t.Passagem.Pendente, Currency(290));
    // The same 650 by voucher: 350 + 80 + 80 + 60 + 20 + 60. The expenses and the cash of vouchers
    // 1 and 2 stay out, since only tickets are added.
    EXPECT_EQ(t.Passagem.Total(), Currency(650));
    // Voucher 1 (21 sold, 14 issued) and voucher 8 (8 sold, 4 issued); not voucher 7's 9.
    EXPECT_EQ(t.Intermediacao.Emitida, Currency(18));
    // 21 - 14 of voucher 1 and 8 - 4 of voucher 8.
    EXPECT_EQ(t.Intermediacao.Pendente, Currency(11));
    EXPECT_EQ(t.Intermediacao.Total(), Currency(29));

    TFiltroConsultaAlp f = FiltroBase();
    f.TemNumero = true;
    // Number 104 is voucher 7, sold for -20. As the only row it must leave the totals at zero, not
    // at -20.
    f.Numero = 104;
    auto so7 = Consultar(f);
    const TTotaisConsultaAlp zero = TotalizarConsultaAlp(*so7);
    EXPECT_EQ(zero.Passagem.Total(), Currency());
    EXPECT_EQ(zero.Intermediacao.Total(), Currency());
    // No voucher has this number: an empty result totals zero as well.
    f.Numero = 999;
    auto nenhum = Consultar(f);
    EXPECT_TRUE(nenhum->IsEmpty());
    EXPECT_EQ(TotalizarConsultaAlp(*nenhum).Passagem.Total(), Currency());
}

// Each row counts in the first of the four companies its code matches; the fifth company's
// voucher (8) is listed and counts only in the intermediation.
TEST_F(ConsultaAlpTest, TotaisPorEmpresa)
{
    TFiltroConsultaAlp f = FiltroBase();
    // Orders the rows by company, those without one first, and fills the PessoaEmpresa columns
    // read below.
    f.PorEmpresa = true;
    auto r = Consultar(f);
    Ir(*r, 1);
    // The code with the usual name of the company, not its full name EMPRESA UM LTDA.
    EXPECT_EQ(r->FieldByName("PessoaEmpresa_Nome").AsString(), QStringLiteral("00001 - EMPRESA UM"));
    EXPECT_EQ(r->FieldByName("PessoaEmpresa_Id").AsInteger(), 9811);
    Ir(*r, 8);
    EXPECT_EQ(r->FieldByName("PessoaEmpresa_Codigo").AsString(), QStringLiteral("00005"));
    // The column still exists in the listing by company, but is marked as not visible.
    EXPECT_FALSE(r->FieldByName("ExisteLinkPagamento").Visible());

    const TEmpresasConsultaAlp empresas = TEmpresasConsultaAlp::Ler();
    EXPECT_EQ(
        QStringList({empresas.Dorvale, empresas.Palmiro, empresas.Brescova, empresas.Carvanel}).join(QLatin1Char(',')),
        QStringLiteral("00001,00003,00004,00002"));
    // The cursor is still on voucher 8, the last row, after Ir. The 250 of voucher 1 shows that
    // the totals cover the whole result and not only the rows from the cursor on.
    const TTotaisEmpresaConsultaAlp t = TotalizarEmpresaConsultaAlp(*r, empresas);
    EXPECT_EQ(t.Dorvale.Emitida, Currency(250));
    EXPECT_EQ(t.Dorvale.Pendente, Currency(100));
    EXPECT_EQ(t.Carvanel.Emitida, Currency(80));
    EXPECT_EQ(t.Carvanel.Pendente, Currency());
    EXPECT_EQ(t.Palmiro.Total(), Currency());
    EXPECT_EQ(t.Brescova.Total(), Currency());
    // The same 18 and 11 as in the plain totals: 14 + 4 issued and 7 + 4 pending, the second part
    // of each from voucher 8.
    EXPECT_EQ(t.Intermediacao.Emitida, Currency(18));
    EXPECT_EQ(t.Intermediacao.Pendente, Currency(11));

    // The first match wins: the same code twice counts in Dorvale alone.
    TEmpresasConsultaAlp dupla = empresas;
    // Carvanel no longer has code 00002 either, so the 80 of voucher 3 falls to no company.
    dupla.Carvanel = QStringLiteral("00001");
    EXPECT_EQ(TotalizarEmpresaConsultaAlp(*r, dupla).Carvanel.Total(), Currency());
    // An unset company names no company, not the vouchers without one.
    TEmpresasConsultaAlp vazia;
    // Vouchers 4, 5 and 6 have no trip and so no company. If an empty code matched them, their 80
    // + 60 + 20 = 160 would appear in Dorvale.
    const TTotaisEmpresaConsultaAlp v = TotalizarEmpresaConsultaAlp(*r, vazia);
    EXPECT_EQ(v.Dorvale.Total() + v.Palmiro.Total() + v.Brescova.Total() + v.Carvanel.Total(), Currency());
}

// The check goes by the agency's code alone: 0001 is refused and 9999, the web site, passes. The
// site named in the refusal is the HomePage of the company in the parameter CodigoEmpresaDORVALE,
// so changing either in the fixture changes the expected text.
TEST_F(ConsultaAlpTest, FormaDePagamentoSoDoSite)
{
    SqlConnection& c = DM->Connection;
    EXPECT_EQ(Erro([&] { VerificarFormaPagamento(c, QStringLiteral("0001")); }),
              QStringLiteral("Recurso disponível somente para ALP do tipo Internet emitidas pelo site "
                             "www.empresa-um.com.br."));
    EXPECT_EQ(Erro([&] { VerificarFormaPagamento(c, QStringLiteral("9999")); }), std::nullopt);
}

} // namespace
} // namespace consultaAlpTeste
