// The recomputation service against the fare engine ticket by ticket, with and without its
// memory; and the gratuities statement over it: the nine kinds, the courtesy models of the
// parameter, the ticket list with its discount tickets and the accent of "Criança", the print.

#include "recalculo_apoio.h"

#include "DemoGratuidades.h"
#include "KyDB.h"
#include "KyDBUtils.h"
#include "KywwDBDateTimePicker.h"
#include "KyGolden.h"
#include "KyDescontoTS.h"
#include "KyTarifaTS.h"
#include "RecalculoTarifa.h"
#include "TextPrint.h"
#include "uAbridores.h"
#include "uRelDemoGratuidades.h"
#include "KyStdCtrls.h"
#include "KyJvWizard.h"

namespace recalculo {
namespace {

using kyforms::Erro;

// The fare engine asked directly, as a statement would ask it for one ticket.
TTarifaRecalculada Direto(const TTrechoRecalculo& t, bool adicionais)
{
    TKyTarifaTS e;
    TTarifaRecalculada r;
    r.Encontrada = e.Busca({.Connection = &C(),
                            .Linha = t.Linha,
                            .Origem = t.Origem,
                            .Destino = t.Destino,
                            .Embarque = t.Embarque,
                            .Desembarque = t.Desembarque,
                            .Categoria = t.Categoria,
                            .DataOperacao = t.Data,
                            .BuscarLinhaEstadual = true,
                            .BuscarAdicionalLista = adicionais});
    r.Tarifa = e.Tarifa();
    r.TaxaEmbarque = e.TaxaEmbarque();
    r.Seguro = e.Seguro();
    r.Adicional = e.Adicional();
    r.DescontoRecurso = e.DescontoRecurso();
    return r;
}

TTrechoRecalculo Trecho(const char* o, const char* d, const char* cat, TDateTime data, const char* linha = "00100")
{
    return {.Linha = QString::fromLatin1(linha),
            .Origem = QString::fromLatin1(o),
            .Destino = QString::fromLatin1(d),
            .Embarque = QString::fromLatin1(o),
            .Desembarque = QString::fromLatin1(d),
            .Categoria = QString::fromLatin1(cat),
            .Data = data};
}

class Servico : public Recalculo {};

TEST_F(Servico, MemoryGivesTheEnginesFiguresOnceForEachKey)
{
    const std::vector<TTrechoRecalculo> pedidos{
        Trecho("0011", "0014", "03", Dia(2026, 6, 10)), Trecho("0010", "0011", "03", Dia(2026, 6, 10)),
        Trecho("0011", "0014", "03", Dia(2026, 6, 10)), Trecho("0011", "0014", "05", Dia(2026, 6, 10)),
        Trecho("0011", "0014", "03", Dia(2026, 6, 11)), Trecho("0010", "0011", "03", Dia(2026, 6, 10)),
        // No fare on this line: zeros, not found.
        Trecho("0011", "0014", "03", Dia(2026, 6, 10), "99999")};
    TRecalculoTarifa comMemoria({.Conexao = &C(), .BuscarAdicionalLista = true});
    TRecalculoTarifa semMemoria({.Conexao = &C(), .BuscarAdicionalLista = true, .Memoria = false});
    int achadas = 0;
    for (const TTrechoRecalculo& t : pedidos) {
        const TTarifaRecalculada d = Direto(t, true);
        achadas += d.Encontrada;
        for (TRecalculoTarifa* r : {&comMemoria, &semMemoria}) {
            const TTarifaRecalculada& v = r->Tarifa(t);
            EXPECT_EQ(v.Encontrada, d.Encontrada) << t.Origem.toStdString() << t.Linha.toStdString();
            EXPECT_EQ(v.Tarifa, d.Tarifa);
            EXPECT_EQ(v.TaxaEmbarque, d.TaxaEmbarque);
            EXPECT_EQ(v.Seguro, d.Seguro);
            EXPECT_EQ(v.Adicional, d.Adicional);
            EXPECT_EQ(v.DescontoRecurso, d.DescontoRecurso);
            EXPECT_EQ(v.Cheia(), d.Cheia());
        }
    }
    EXPECT_EQ(achadas, 6);
    EXPECT_GT(comMemoria.Tarifa(pedidos[0]).Tarifa, Currency());
    EXPECT_EQ(comMemoria.ChamadasTarifa(), 5);
    EXPECT_EQ(semMemoria.ChamadasTarifa(), 7);

    // The value with the effective discount: the demo's 8 % of the executive coaches of 00100.
    const TPassagemRecalculo passagem{.Trecho = pedidos[0],
                                      .DataVenda = Dia(2026, 6, 1),
                                      .DataSaida = Dia(2026, 6, 10),
                                      .HoraSaida = TDateTime::fromTime(8, 0),
                                      .Sentido = QStringLiteral("Ida")};
    const Currency a = comMemoria.ValorComDesconto(passagem), b = semMemoria.ValorComDesconto(passagem);
    EXPECT_EQ(a, b);
    EXPECT_EQ(comMemoria.ValorComDesconto(passagem), a);
    EXPECT_EQ(comMemoria.ChamadasDesconto(), 1);
    EXPECT_EQ(semMemoria.ValorComDesconto(passagem), a);
    EXPECT_EQ(semMemoria.ChamadasDesconto(), 2);

    for (TRecalculoTarifa* r : {&comMemoria, &semMemoria})
        EXPECT_EQ(Erro([&] { r->Tarifa(Trecho("0011", "0014", "ZZ", Dia(2026, 6, 10))); }),
                  QStringLiteral("Categoria não cadastrada: ZZ"));
}

// An effective rule that applies to the service's requests: 12 % on line 00100 for sales of
// 5 January 2026 only (the demo's 8 % rule is the head office's alone, and the service names no
// agency), valued as the engines value it ticket by ticket.
TEST_F(Servico, TheEffectiveRuleThatAppliesIsTakenOffOnceForEachKey)
{
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa) VALUES"
        " ('TESTE RECALCULO DOZE', 12, 'Efetivo', 1, 'Líquida')",
        "SET @regra = LAST_INSERT_ID()",
        "INSERT INTO DescontoLinha (Desconto_Id, Linha_Id, Tipo) SELECT @regra, Id, 'Regra' FROM Linha"
        " WHERE Codigo = '00100'",
        "INSERT INTO Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado) VALUES (1, 1, 1, 1, 1, 1, 1)",
        "INSERT INTO DescontoFrequencia (Desconto_Id, Frequencia_Id) VALUES (@regra, LAST_INSERT_ID())",
        "INSERT INTO Vigencia (DataInicial, DataFinal) VALUES ('2026-01-05', '2026-01-05')",
        "INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) SELECT Frequencia_Id, LAST_INSERT_ID()"
        " FROM DescontoFrequencia WHERE Desconto_Id = @regra",
    });
    const TDateTime dia = Dia(2026, 1, 5);
    const TPassagemRecalculo passagem{.Trecho = Trecho("0011", "0014", "03", dia),
                                      .DataVenda = dia,
                                      .DataSaida = dia,
                                      .HoraSaida = TDateTime::fromTime(8, 0),
                                      .Sentido = QStringLiteral("Ida")};

    // The engines one after the other, as a statement would ask them for this ticket.
    const TTarifaRecalculada tarifa = Direto(passagem.Trecho, false);
    ASSERT_TRUE(tarifa.Encontrada);
    TKyDescontoBusca busca;
    busca.Connection = &C();
    busca.Tipos = TKyDescontoTipos{dtEfetivo};
    busca.DataVenda = DM->VendaPorDataViagemVigencia(dia) ? dia : passagem.DataVenda;
    busca.DataViagem = dia;
    busca.Linha_Codigo = passagem.Trecho.Linha;
    busca.Horario_Sentido = passagem.Sentido;
    busca.DataSaida = passagem.DataSaida;
    busca.HoraSaida = passagem.HoraSaida;
    busca.Origem_Codigo = busca.Embarque_Codigo = passagem.Trecho.Origem;
    busca.Destino_Codigo = busca.Desembarque_Codigo = passagem.Trecho.Destino;
    busca.Tarifa = tarifa.Tarifa - tarifa.DescontoRecurso;
    busca.TipoVeiculo_Id = DM->TipoVeiculo_Id(passagem.Trecho.Categoria);
    ASSERT_TRUE(busca.Buscar());
    EXPECT_EQ(busca.Efetivo().Descricao, QStringLiteral("TESTE RECALCULO DOZE"));
    TDesctoProgressivo progressivo;
    progressivo.Tarifa = tarifa.Tarifa.rounded(2);
    progressivo.DescRecurso = tarifa.DescontoRecurso.rounded(2);
    progressivo.DesctoEfetivo.TipoTarifa = busca.Efetivo().TipoTarifa;
    progressivo.DesctoEfetivo.Percentagem = busca.Efetivo().Percentagem;
    progressivo.DesctoEfetivo.ValorTarifa = busca.Efetivo().ValorTarifa;
    progressivo.DesctoEfetivo.ValorLiquido = busca.Efetivo().ValorLiquido;
    progressivo.DesctoEfetivo.ValorCheio = busca.Efetivo().ValorCheio;
    DM->CalcularDesconto(progressivo);
    // A net-fare rule lowers the fare itself.
    EXPECT_LT(progressivo.Tarifa, tarifa.Tarifa.rounded(2));
    const Currency esperado = progressivo.Tarifa + tarifa.TaxaEmbarque + tarifa.Seguro + tarifa.Adicional
                              - tarifa.DescontoRecurso - progressivo.DescEfetivo;
    EXPECT_LT(esperado, tarifa.Cheia());

    TRecalculoTarifa comMemoria({.Conexao = &C()});
    TRecalculoTarifa semMemoria({.Conexao = &C(), .Memoria = false});
    for (int vez = 0; vez < 2; ++vez)
        for (TRecalculoTarifa* r : {&comMemoria, &semMemoria})
            EXPECT_EQ(r->ValorComDesconto(passagem), esperado);
    EXPECT_EQ(comMemoria.ChamadasDesconto(), 1);
    EXPECT_EQ(semMemoria.ChamadasDesconto(), 2);
    // A day later the rule is gone: the full value, for both.
    TPassagemRecalculo depois = passagem;
    depois.Trecho.Data = depois.DataVenda = depois.DataSaida = Dia(2026, 1, 6);
    const Currency cheia = Direto(depois.Trecho, false).Cheia();
    EXPECT_EQ(comMemoria.ValorComDesconto(depois), cheia);
    EXPECT_EQ(semMemoria.ValorComDesconto(depois), cheia);
}

// ---- The gratuities statement

class Gratuidades : public Recalculo {
protected:
    static TParametrosDemoGratuidades Junho(const char* agencia = "9901")
    {
        TParametrosDemoGratuidades p;
        p.Agencia_Codigo = QString::fromLatin1(agencia);
        p.DataInicial = Dia(2026, 6, 1);
        p.DataFinal = Dia(2026, 6, 30);
        p.ModelosCortesia = QStringLiteral("CORTESIA,66");
        return p;
    }
    TTotaisDemoGratuidades Gerar(const TParametrosDemoGratuidades& p)
    {
        TRecalculoTarifa r({.Conexao = &C(), .BuscarAdicionalLista = true});
        return ProcessarDemoGratuidades(demo, C(), r, p);
    }
    TKyClientDataSet demo;
};

TEST_F(Gratuidades, EachKindByItsConditionValuedByTheEngine)
{
    // One ticket of each kind (and some of none) at 9901, all on the stretch 0011 - 0014.
    const TTarifaRecalculada t = Direto(Trecho("0011", "0014", "03", Dia(2026, 6, 10)), true);
    ASSERT_TRUE(t.Encontrada);
    const Currency cheia = t.Cheia(), metade = Currency::fromRaw(t.Tarifa.raw() / 2).rounded(2) + t.Adicional;
    Vender({.TipoBilh = "11", .Tarifa = 0});
    Vender({.TipoBilh = "11", .Tarifa = 20, .Desconto = 5});
    Vender({.TipoBilh = "08", .Tarifa = 0});
    Vender({.TipoBilh = "05", .Tarifa = 0, .Modelo = "PASSE", .Serie = "S/N"});
    Vender({.TipoBilh = "05", .Tarifa = 0}); // a pass type off the pass form: none
    Vender({.TipoBilh = "06", .Tarifa = 0});
    Vender({.TipoBilh = "01", .Tarifa = 0, .Modelo = "66"});
    Vender({.TipoBilh = "01", .Tarifa = 0, .Modelo = "166"}); // selected, but not a model of the parameter
    Vender({.TipoBilh = "01", .Tarifa = 40, .Desconto = 3.5});
    Vender({.TipoBilh = "10", .Tarifa = 0});
    Vender({.TipoBilh = "16", .Tarifa = 0});
    Vender({.TipoBilh = "26", .Tarifa = 0});
    Vender({.TipoBilh = "01", .Tarifa = 50});                     // normal: none
    Vender({.TipoBilh = "08", .Tarifa = 0, .SitBilh = "C"});      // cancelled
    Vender({.TipoBilh = "08", .Tarifa = 0, .Modelo = "RESERVA"}); // a reservation
    Vender({.Venda = Dia(2026, 7, 1), .TipoBilh = "08", .Tarifa = 0});
    // An elderly ticket of a category without fare on a line without one: its agency's row only.
    Vender({.Agencia = "9902", .TipoBilh = "11", .Tarifa = 0, .Linha = "99999"});

    TParametrosDemoGratuidades p = Junho(nullptr);
    p.Agencia_Codigo.clear();
    p.DataInicial = p.DataFinal = Dia(2026, 6, 10);
    const TTotaisDemoGratuidades total = Gerar(p);
    // The demo sells nothing on that day at its own agencies that is free; ours by name descending.
    QStringList agencias;
    for (demo.First(); !demo.Eof(); demo.Next())
        agencias << demo.FieldByName("CodAg").AsString() + u'|' + demo.FieldByName("AgenciaNome").AsString();
    EXPECT_EQ(agencias.mid(agencias.size() - 3),
              (QStringList{"9901|AGENCIA TESTE UM", "9902|AGENCIA TESTE DOIS", "|TOTAL"}));

    struct Caso {
        const char* Valor;
        const char* Quantidade;
        Currency Esperado;
        int Qtd;
    };
    ASSERT_TRUE(LocateValues(demo, QStringLiteral("CodAg"), Variant(QStringLiteral("9901"))));
    for (const Caso& c : std::vector<Caso>{
             {"TotalTarifaIdoso", "TotalQtdIdoso", cheia, 1},
             // Half the fare and the add-on; its discount counts nowhere.
             {"TotalTarifaIdosoParcial", "TotalQtdIdosoParcial", metade, 1},
             {"TotalTarifaCrianca", "TotalQtdCrianca", cheia, 1},
             {"TotalTarifaPasse", "TotalQtdPasse", cheia, 1},
             {"TotalTarifaDeficiente", "TotalQtdDeficiente", cheia, 1},
             {"TotalTarifaCortesia", "TotalQtdCortesia", cheia, 1},
             {"TotalTarifaDesconto", "TotalQtdDesconto", *Currency::parse(std::string_view("3.5")), 1},
             {"TotalTarifaJovem", "TotalQtdJovem", cheia, 1},
             {"TotalTarifaMilitar", "TotalQtdMilitar", cheia + cheia, 2},
         }) {
        EXPECT_EQ(demo.FieldByName(c.Valor).AsCurrency(), c.Esperado) << c.Valor;
        EXPECT_EQ(demo.FieldByName(c.Quantidade).AsInteger(), c.Qtd) << c.Quantidade;
    }
    ASSERT_TRUE(LocateValues(demo, QStringLiteral("CodAg"), Variant(QStringLiteral("9902"))));
    EXPECT_EQ(demo.FieldByName("TotalQtdIdoso").AsInteger(), 0);
    EXPECT_EQ(demo.FieldByName("TotalTarifaIdoso").AsCurrency(), Currency());
    demo.Last();
    EXPECT_EQ(demo.FieldByName("TotalTarifaMilitar").AsCurrency(), total.Valor[8]);
    Currency soma;
    for (Currency v : total.Valor)
        soma += v;
    EXPECT_EQ(total.Geral, soma);

    // Only "Idoso" checked: the partial elderly and the other kinds are not selected at all.
    p.Agencia_Codigo = QStringLiteral("9901");
    p.Tipos.fill(false);
    p.Tipos[size_t(TTipoGratuidade::Idoso)] = true;
    const TTotaisDemoGratuidades so = Gerar(p);
    EXPECT_EQ(so.Quantidade, (std::array<int, QtdTiposGratuidade>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Only "Descontos": the discount ticket; the partial elderly one with a discount is selected by
    // nothing else and never counts under "Descontos".
    p.Tipos.fill(false);
    p.Tipos[size_t(TTipoGratuidade::Descontos)] = true;
    EXPECT_EQ(Gerar(p).Quantidade, (std::array<int, QtdTiposGratuidade>{0, 0, 0, 0, 0, 0, 1, 0, 0}));
    // "66" not in the parameter: the courtesy is selected but counts nowhere.
    p.Tipos.fill(true);
    p.ModelosCortesia = QStringLiteral("CORTESIA");
    EXPECT_EQ(Gerar(p).Quantidade[size_t(TTipoGratuidade::Cortesia)], 0);

    // No kind: refused before any statement; a hostile agency code finds nothing.
    p.Tipos.fill(false);
    EXPECT_EQ(Erro([&] { Gerar(p); }), QStringLiteral("Nenhum registro encontrado."));
    p.Tipos.fill(true);
    for (const char* hostil : {"9'01", "99\\1", "%"}) {
        p.Agencia_Codigo = QString::fromLatin1(hostil);
        EXPECT_EQ(Erro([&] { Gerar(p); }), std::nullopt) << hostil;
        EXPECT_EQ(demo.RecordCount(), 1) << hostil;
    }
}

TEST_F(Gratuidades, AnUnknownCategoryLeavesNoPartialList)
{
    Vender({.Agencia = "9902", .Venda = Dia(2026, 8, 3), .TipoBilh = "08", .Tarifa = 0});
    Vender({.Agencia = "9902", .Venda = Dia(2026, 8, 3), .TipoBilh = "08", .Tarifa = 0, .Categ = "ZZ"});
    TParametrosDemoGratuidades p = Junho("9902");
    p.DataInicial = p.DataFinal = Dia(2026, 8, 3);
    EXPECT_EQ(Erro([&] { Gerar(p); }), QStringLiteral("Categoria não cadastrada: ZZ"));
    EXPECT_EQ(demo.RecordCount(), 0);
}

TEST_F(Gratuidades, TicketListLabelsEachKindAndTheDiscounts)
{
    const TDateTime dia = Dia(2026, 9, 14);
    Vender({.Venda = dia, .TipoBilh = "08", .Tarifa = 0, .Nome = "CRIANCA"});
    Vender({.Venda = dia, .TipoBilh = "11", .Tarifa = 12, .Nome = "IDOSA PARCIAL", .Desconto = 2});
    Vender({.Venda = dia, .TipoBilh = "01", .Tarifa = 40, .Nome = "COM DESCONTO", .Desconto = 4});
    Vender({.Venda = dia, .TipoBilh = "01", .Tarifa = 40, .Nome = "NORMAL"});
    Vender({.Venda = dia, .TipoBilh = "10", .Tarifa = 0, .Emb = "0010", .Nome = "JOVEM"});
    TParametrosDemoGratuidades p = Junho();
    p.DataInicial = p.DataFinal = dia;
    const auto listar = [&] {
        TKyClientDataSet lista;
        ListarPassagensGratuidades(lista, C(), p, QStringLiteral("9901"));
        QStringList r;
        for (lista.First(); !lista.Eof(); lista.Next())
            r << lista.FieldByName("Passageiro").AsString() + u'|' + lista.FieldByName("Tipo").AsString();
        return r;
    };
    EXPECT_EQ(listar(),
              (QStringList{"CRIANCA|Criança", "IDOSA PARCIAL|IdosoParcial", "COM DESCONTO|Desconto", "JOVEM|Jovem"}));
    // "Criança" is kept by the filter's "Crianca": the collation ignores the accent.
    p.Tipos.fill(false);
    p.Tipos[size_t(TTipoGratuidade::Crianca)] = true;
    EXPECT_EQ(listar(), QStringList{"CRIANCA|Criança"});
    p.Tipos[size_t(TTipoGratuidade::Descontos)] = true;
    EXPECT_EQ(listar(), (QStringList{"CRIANCA|Criança", "COM DESCONTO|Desconto"}));
    // The stretch: boarding code and name, else the origin's.
    p.Tipos.fill(true);
    TKyClientDataSet lista;
    ListarPassagensGratuidades(lista, C(), p, QStringLiteral("9901"));
    ASSERT_TRUE(LocateValues(lista, QStringLiteral("Passageiro"), Variant(QStringLiteral("JOVEM"))));
    EXPECT_TRUE(lista.FieldByName("Trecho").AsString().startsWith(QStringLiteral("0010 - ")))
        << lista.FieldByName("Trecho").AsString().toStdString();
    EXPECT_TRUE(lista.FieldByName("Trecho").AsString().contains(QStringLiteral(" x 0014 - ")));
}

TEST_F(Gratuidades, PrintsTheRowsAndTheTwoTotalLines)
{
    // Fixed rows, so the pages do not follow the demo's fares; 70 agencies make a second page.
    PrepararDemoGratuidades(demo);
    TTotaisDemoGratuidades t;
    for (int i = 1; i <= 70; ++i) {
        demo.Append();
        demo.FieldByName("CodAg").setValue(QString::number(i).rightJustified(4, u'0'));
        demo.FieldByName("AgenciaNome").setValue(QStringLiteral("AGENCIA %1").arg(i));
        demo.FieldByName("TotalTarifaIdoso").setValue(Currency(i));
        demo.FieldByName("TotalQtdIdoso").setValue(1);
        demo.FieldByName("TotalTarifaMilitar").setValue(Currency::fromDouble(1234.5));
        demo.Post();
        t.Valor[0] += Currency(i);
        t.Valor[8] += Currency::fromDouble(1234.5);
    }
    t.Geral = t.Valor[0] + t.Valor[8];
    demo.Append();
    demo.FieldByName("AgenciaNome").setValue(QStringLiteral("TOTAL"));
    demo.FieldByName("TotalTarifaIdoso").setValue(t.Valor[0]);
    demo.FieldByName("TotalTarifaMilitar").setValue(t.Valor[8]);
    demo.Post();
    TextJob RD;
    RD.setClock(QDateTime(QDate(2026, 6, 30), QTime(14, 5)));
    ImprimirDemoGratuidades(RD, demo, t,
                            {.NomeEmpresa = QStringLiteral("VIACAO DEMO"),
                             .Agencia_Codigo = QStringLiteral("0001"),
                             .Agencia_Nome = QStringLiteral("AGENCIA 1"),
                             .DataInicial = Dia(2026, 6, 1),
                             .DataFinal = Dia(2026, 6, 30)});
    EXPECT_EQ(RD.pages().size(), 2u);
    ExpectGolden(TextJobPlainText(RD), QStringLiteral("reports/sales/tests/golden/gratuidades.txt"));
}

TEST_F(Gratuidades, FormListsTheAgencysTicketsAndRefusesTheTotalRow)
{
    RegistrarRelDemoGratuidades();
    EXPECT_TRUE(bool(Abridor(QStringLiteral("ExibirRelDemoGratuidades"))));
    const TDateTime dia = Dia(2026, 10, 5);
    Vender({.Venda = dia, .TipoBilh = "06", .Tarifa = 0, .Nome = "DEFICIENTE"});
    TFRelDemoGratuidades* f = ExibirRelDemoGratuidades();
    for (TKyCheckBox* c : {f->chkIdoso, f->chkMilitar, f->chkComDesconto})
        EXPECT_TRUE(c->isChecked());
    f->edtDataInicial->setDate(dia);
    f->edtDataFinal->setDate(dia);
    // An unknown agency keeps the parameters page.
    f->edtAgenciaEmitente_Codigo->setText(QStringLiteral("9'9"));
    EXPECT_TRUE(Erro([&] { f->Assistente->setActivePage(f->pageDados); })
                    .value_or(QString())
                    .startsWith(QStringLiteral("Agência não cadastrada ou indisponível: ")));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    f->edtAgenciaEmitente_Codigo->setText(QStringLiteral("9901"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pageDados); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pageDados);
    EXPECT_EQ(f->edtAgenciaEmitente_Nome->Text(), QStringLiteral("AGENCIA TESTE UM"));
    EXPECT_EQ(f->cdsPassagem->RecordCount(), 2);
    EXPECT_TRUE(f->pageDados->subtitle().endsWith(QStringLiteral(" - Período: 05/10/2026 até 05/10/2026")));
    EXPECT_EQ(f->cdsPassagem->FieldByName("TotalQtdDeficiente").DisplayLabel(), QStringLiteral("Quant."));
    EXPECT_EQ(f->cdsPassagem->FieldByName("TotalTarifaDeficiente").DisplayLabel(), QStringLiteral("Passe deficiente"));

    f->cdsPassagem->Last();
    kyforms::Mensagens m;
    f->ListarPassagens();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Selecione um seccionamento para listar as passagens.")});
    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_EQ(f->pageDados->subtitle(),
              QStringLiteral("Resultado demonstrativo de receita de passagens gratuitas que deixou de receber."));
}

} // namespace
} // namespace recalculo
