// The two query screens on a small fare network (manual fares of 80 and 95 on 9731-9733 of line
// 09731 for the two vehicle types, insurance 1.20, boarding fee 4.50): the effective discount and the
// seat discounts of a described sale, the fare per category with its discounts and totals to the
// cent, the dynamic-pricing stop, and the departure lookup's three screens opened pre-filled.

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "KyTestDescontos.h"
#include "uCicloRegra.h"
#include "uConsDesconto.h"
#include "uConsHorarioAlvos.h"
#include "uConsHorarioServicos.h"
#include "uConsTarifa.h"
#include "uRegras.h"

#include "regras_apoio.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace regrasApoio;

class Telas : public RegrasTeste {
protected:
    // Runs the shared fixture first, because the rows added here refer to its line, sections and
    // vehicle types.
    void SetUp() override
    {
        RegrasTeste::SetUp();
        // The rows go in with parents before the rows that name them. A manual fare hangs on a
        // validity, a prefix and a stretch; the prefix leads to the vehicle type, which is how 80
        // belongs to type 9731 and 95 to type 9732. The 120 km of the stretch fall within the 9999
        // km bands of insurance and boarding fee.
        KyTestDb::instance().exec({
            QStringLiteral("UPDATE TipoVeiculo SET Descricao_Reduzida = IF(Id = 9731, 'CONV', 'LEITO')"),
            QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES"
                           " (9731, 9731, 9731), (9732, 9731, 9732)"),
            QStringLiteral("INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo) VALUES"
                           " (9731, 9731, 9731, '97-01'), (9732, 9731, 9732, '97-02')"),
            QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima)"
                           " VALUES (9731, 9731, '2024-01-01', 0)"),
            QStringLiteral("INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id,"
                           " Position) VALUES (9731, 9731, 9731, 9733, 1)"),
            QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (9731, 'ZZ ASFALTO')"),
            QStringLiteral("INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES (9731, 9731,"
                           " 9731)"),
            QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (9731,"
                           " 9731, 120)"),
            QStringLiteral("INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
                           " ValorIdaReferencial) VALUES (9731, 9731, 9731, 80, 80), (9731, 9732, 9731, 95, 95)"),
            QStringLiteral(
                "INSERT INTO SeguroPoderConcedente (PoderConcedente_Id, Km, Valor) VALUES (9731, 9999, 1.20)"),
            QStringLiteral("INSERT INTO TaxaEmbarque (Seccionamento_Id, Km, Valor, VigenciaTarifa) VALUES"
                           " (9731, 9999, 4.50, '2024-01-01')"),
        });
    }

    // The fare query on the departure of schedule 9731 on 4 March 2030, sold on that day.
    static TFConsTarifa* Tarifa()
    {
        // Fills the form as a user would: setting the text does not stand for leaving the field,
        // so Validate is called as well. The line is validated last, when the dates and both ends
        // are in place, and the caller then finds the departure already chosen.
        TFConsTarifa* t = ShowForm<TFConsTarifa>(nullptr);
        t->edtLinha_Codigo->setText(QStringLiteral("09731"));
        t->edtDataSaida->setAsDate(TDateTime::fromDate(2030, 3, 4));
        t->edtDataVenda->setAsDate(TDateTime::fromDate(2030, 3, 4));
        for (auto [e, c] : {std::pair{t->edtOrigem_Codigo, "9731"}, std::pair{t->edtDestino_Codigo, "9733"}}) {
            e->setText(QLatin1String(c));
            e->Validate();
        }
        t->edtLinha_Codigo->Validate();
        return t;
    }

    // The fare rows as "category|fare|insurance|fee|sub-total|effective|total|rule".
    static QString Linhas(TFConsTarifa* t)
    {
        // Walks the dataset itself, so the cursor ends past the last row. The summary fields
        // follow the cursor, which is why a test that wants the summary left by Consultar must
        // read it before calling this.
        QStringList r;
        TKyClientDataSet* ds = t->cdsTarifas;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // The default flag and the category are joined without a separator: "1ZC CONV" is the
            // default row of ZC CONV and "0ZL LEITO" another one.
            QStringList l{ds->FieldByName("EPadrao").AsString() + ds->FieldByName("TipoVeiculo").AsString()};
            for (const char* c : {"Tarifa", "Seguro", "TaxaEmbarque", "SubTotal", "DescontoEfetivo", "Total"})
                l << ds->FieldByName(c).AsCurrency().toFixed(2);
            l << ds->FieldByName("DescontoEfetivoID").AsString();
            r << l.join(QLatin1Char('|'));
        }
        // Rows are separated with ';' because '|' already separates the fields.
        return r.join(QLatin1Char(';'));
    }
};

TEST_F(Telas, ConsultaDeDescontosMostraARegraEAsPoltronas)
{
    // The progressive flag matters for the seat check below: the seat's percentage is then applied
    // to what this rule leaves, and not to the full fare.
    const int efetivo = RegraValida({.Percentagem = QStringLiteral("10"), .Confirmado = 1, .Progressivo = 1});
    const int poltronas =
        RegraValida({.Percentagem = QStringLiteral("0"), .Confirmado = 1, .PermitirDesctoPoltrona = 1});
    Exec(QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) VALUES (:R, 3, 20)"),
         {{"R", poltronas}});
    TFConsDesconto* f = ShowForm<TFConsDesconto>(nullptr);
    const auto erro = [&] { return Erro([&] { f->Consultar(); }); };
    // The form is still empty, and the line is the first field reported.
    EXPECT_EQ(erro(), QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    // Typed without the leading zero; Consultar completes it, as the check for 09731 below shows.
    f->edtLinha_Codigo->setText(QStringLiteral("9731"));
    f->edtHoraSaida->setText(QStringLiteral("08:00"));
    f->edtDataSaida->setAsDate(TDateTime::fromDate(2030, 3, 4));
    f->edtDataVenda->setAsDate(TDateTime::fromDate(2030, 3, 4));
    f->edtOrigem_Codigo->setText(QStringLiteral("9731"));
    f->edtDestino_Codigo->setText(QStringLiteral("9733"));
    f->edtAgencia_Codigo->setText(QStringLiteral("9734"));
    f->edtFuncionario_Codigo->setText(QStringLiteral("9735"));
    // A type that does not exist, so the first complete attempt is refused by this field alone;
    // the same form must then work once it is corrected.
    f->edtTipoVeiculo_Id->setText(QStringLiteral("9739"));
    // Marks three codes as not yet validated, so Consultar has to deal with fields that were
    // filled but not left. The casts give the braced list a single element type.
    for (TKyEdit* e : {static_cast<TKyEdit*>(f->edtOrigem_Codigo), static_cast<TKyEdit*>(f->edtAgencia_Codigo),
                       static_cast<TKyEdit*>(f->edtFuncionario_Codigo)})
        e->setValidated(false);
    EXPECT_EQ(erro(), QStringLiteral("Tipo de veículo não cadastrado ou indisponível: 9739"));
    f->edtTipoVeiculo_Id->setText(QStringLiteral("9731"));
    EXPECT_EQ(erro(), std::nullopt);
    EXPECT_EQ(f->edtLinha_Codigo->Text(), QStringLiteral("09731"));
    EXPECT_EQ(f->edtDescontoEfetivo_Id->Text(), QString::number(efetivo));
    EXPECT_EQ(f->edtDescontoEfetivo_Percentagem->AsCurrency(), Currency(10));
    EXPECT_EQ(f->edtDescontoEfetivo_MsgPassagem->Text(), QStringLiteral("ZZ MENSAGEM"));
    // isHidden tells whether the group itself was hidden; isVisible would also depend on the page
    // that is showing.
    EXPECT_FALSE(f->grpDescontoPoltrona->isHidden());
    // The seat's 20 % after the progressive rule's 10 %.
    ASSERT_EQ(f->cdsPoltronas->RecordCount(), 1);
    EXPECT_EQ(f->cdsPoltronas->FieldByName("Poltrona").AsString(), QStringLiteral("3"));
    // 10 % leaves 90, and 20 % of 90 is 18, so the two together make 28 and not 30.
    EXPECT_EQ(f->cdsPoltronas->FieldByName("Desconto").AsCurrency(), Currency(28));
    f->Assistente->setActivePage(f->pagDesconto);
    EXPECT_FALSE(f->btnDescontoEfetivo_Detalhes->isEnabled()) << "without the right to the registry";

    // A seat typed: no seat list.
    f->Assistente->setActivePage(f->pagMestre);
    // With a seat given, the query is about that seat, so the list of the previous query must be
    // emptied and its group hidden.
    f->edtPoltrona->setAsInteger(3);
    EXPECT_EQ(erro(), std::nullopt);
    EXPECT_TRUE(f->grpDescontoPoltrona->isHidden());
    EXPECT_EQ(f->cdsPoltronas->RecordCount(), 0);
    // A rule of 0 % and no fixed fare shows nothing.
    Exec(QStringLiteral("UPDATE Desconto SET Percentagem = 0 WHERE Id = :R"), {{"R", efetivo}});
    // Here 0 means no seat, which brings the form back to the first sale with the rule now at 0 %.
    f->edtPoltrona->setAsInteger(0);
    EXPECT_EQ(erro(), std::nullopt);
    // The id shown by the earlier query must be cleared, not left standing.
    EXPECT_EQ(f->edtDescontoEfetivo_Id->Text(), QString());
}

// The fare of one category and of several, as the money rules give them.
TEST_F(Telas, TarifaPorCategoriaComDescontosETotais)
{
    // Limited to type 9731, while the next two rules are limited to type 9732, so each category
    // has its own effective rule and only the second one has seats.
    const int liquida = RegraValida({.Percentagem = QStringLiteral("10"), .Confirmado = 1});
    Exec(QStringLiteral("INSERT INTO DescontoCategoria (Desconto_Id, TipoVeiculo_Id) VALUES (:R, 9731)"),
         {{"R", liquida}});
    const int cheia = RegraValida({.Percentagem = QStringLiteral("12.5"),
                                   .Confirmado = 1,
                                   .TipoTarifa = QStringLiteral("CHEIA"),
                                   .Progressivo = 1});
    Exec(QStringLiteral("INSERT INTO DescontoCategoria (Desconto_Id, TipoVeiculo_Id) VALUES (:R, 9732)"),
         {{"R", cheia}});
    const int poltronas =
        RegraValida({.Percentagem = QStringLiteral("0"), .Confirmado = 1, .PermitirDesctoPoltrona = 1});
    Exec(QStringLiteral("INSERT INTO DescontoCategoria (Desconto_Id, TipoVeiculo_Id) VALUES (:R, 9732)"),
         {{"R", poltronas}});
    Exec(QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) VALUES (:R, 5, 20)"),
         {{"R", poltronas}});

    TFConsTarifa* t = Tarifa();
    ASSERT_EQ(t->cbHoraSaida->Text(), QStringLiteral("08:00:00")) << "one departure: chosen at once";
    // The vehicle type has to be typed because the departure does not supply one. Being the type
    // typed, 9731 later marks the default row among several categories.
    EXPECT_EQ(t->edtTipoVeiculo_Id->Text(), QStringLiteral("0")) << "the schedule keeps no vehicle type";
    t->edtTipoVeiculo_Id->setText(QStringLiteral("9731"));
    t->edtTipoVeiculo_Id->Validate();
    // Collects the messages shown from here on; the test ends by checking that there were none.
    Mensagens m;
    t->Consultar();
    // A "Líquida" rule puts its 10 % into the fare: 80 - 8, plus insurance and fee.
    EXPECT_EQ(Linhas(t), QStringLiteral("1ZC CONV|72.00|1.20|4.50|77.70|0.00|77.70|%1").arg(liquida));
    // The amount is parsed from text, which keeps it exact; the result is dereferenced directly
    // because the literal is a valid number.
    EXPECT_EQ(t->edtTotal->AsCurrency(), *Currency::parse(std::string_view("77.70")));
    // The kilometres come from the KmPisoTrecho row of the fixture.
    EXPECT_EQ(t->edtKmTotal->AsCurrency(), Currency(120));
    EXPECT_TRUE(t->edtKmRecurso->Text().isEmpty());

    // Several categories: one row each in the list's order, the summary the default's.
    t->CategoriaZVD_Lista = QStringLiteral("ZL,ZC");
    t->MostrarMultiplasTarifas = true;
    t->chkTaxaEmbarque->setChecked(false);
    t->Consultar();
    // 72.00 plus 1.20, now without the boarding fee. It is read before Linhas moves the cursor and
    // with it the summary.
    EXPECT_EQ(t->edtTotal->AsCurrency(), *Currency::parse(std::string_view("73.20")));
    // A "Cheia" rule keeps the fare and shows its 12,5 % of 95 apart.
    EXPECT_EQ(Linhas(t), QStringLiteral("0ZL LEITO|95.00|1.20|0.00|96.20|11.88|84.32|%1;"
                                        "1ZC CONV|72.00|1.20|0.00|73.20|0.00|73.20|%2")
                             .arg(cheia)
                             .arg(liquida));
    // The seat's 20 % after the progressive 12,5 %: 30 % of 95, off 95 plus insurance.
    ASSERT_EQ(t->cdsPoltronas->RecordCount(), 1);
    // After 12.5 % there remain 87.5, and 20 % of that is 17.5, which makes 30.
    EXPECT_EQ(t->cdsPoltronas->FieldByName("Desconto").AsCurrency(), Currency(30));
    EXPECT_EQ(t->cdsPoltronas->FieldByName("ValorDesc").AsCurrency(), *Currency::parse(std::string_view("28.50")));
    // 95 plus 1.20 less 28.50: the insurance is added in full and takes no discount.
    EXPECT_EQ(t->cdsPoltronas->FieldByName("ValorTotal").AsCurrency(), *Currency::parse(std::string_view("67.70")));
    // Browsing the fares: each row's values, and its category's seats below it.
    t->cdsTarifas->First();
    // The first row is ZL: 96.20 less 11.88, which is 12.5 % of 95 (11.875) rounded to the cent.
    EXPECT_EQ(t->edtTotal->AsCurrency(), *Currency::parse(std::string_view("84.32")));
    EXPECT_EQ(t->cdsPoltronasCategoria->RecordCount(), 1);
    t->cdsTarifas->Last();
    EXPECT_EQ(t->edtTotal->AsCurrency(), *Currency::parse(std::string_view("73.20")));
    // The seat rule does not cover ZC, so moving to its row must empty the list left by ZL.
    EXPECT_EQ(t->cdsPoltronasCategoria->RecordCount(), 0);
    EXPECT_TRUE(m.textos.isEmpty());
}

TEST_F(Telas, TarifaRecusas)
{
    TFConsTarifa* t = Tarifa();
    t->edtTipoVeiculo_Id->setText(QStringLiteral("9731"));
    t->edtTipoVeiculo_Id->Validate();
    // The values just outside the accepted range; 99 below is its upper end. A typed 0 is an error
    // here, whereas the discount query reads it as no seat.
    for (const char* poltrona : {"0", "100"}) {
        t->edtPoltrona->setText(QLatin1String(poltrona));
        EXPECT_EQ(Erro([&] { t->Consultar(); }), QStringLiteral("Valor inválido no campo 'Poltrona'")) << poltrona;
    }
    t->edtPoltrona->setText(QStringLiteral("99"));
    EXPECT_EQ(Erro([&] { t->Consultar(); }), std::nullopt);
    t->edtEmbarque_Codigo->setText(QStringLiteral("9799"));
    t->edtEmbarque_Codigo->Validate();
    // Leaving the field with an unknown section raises nothing; the refusal comes from Consultar.
    EXPECT_EQ(Erro([&] { t->Consultar(); }), QStringLiteral("Seccionamento não cadastrado ou indisponível: 9799"));
    // Cleared again, so that the next query gets past this field and reaches the dynamic-pricing
    // stop.
    t->edtEmbarque_Codigo->setText(QString());
    t->edtEmbarque_Codigo->Validate();

    // A departure under dynamic pricing: the notice, no fare.
    Exec(QStringLiteral("INSERT INTO Precificacao (Descricao, Confirmado) VALUES ('ZZ DINAMICA', 1)"));
    KyFrequenciaVendaRegras(C(), "Precificacao", "PrecificacaoFrequencia", "Precificacao_Id");
    Mensagens m;
    // The successful query with seat 99 may have left rows. Emptying them first makes the count of
    // 0 below prove that the stopped query added no fare.
    t->cdsTarifas->EmptyDataSet();
    // Consultar ends in a silent abort, which Erro reports as "(abort)"; the text for the user
    // went through a message and is found in m.
    EXPECT_EQ(Erro([&] { t->Consultar(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Este horário contém tarifa com precificação dinâmica!\rAcesse o"
                                                   " Tramela PDV e Verifique o vizo de lugares.")});
    EXPECT_EQ(t->cdsTarifas->RecordCount(), 0);
    // Esc closes the query.
    sendKey(t->edtPoltrona->Editor(), Qt::Key_Escape);
    // Lets the pending events run so that the closing takes effect before the form is looked for.
    // t must not be used after this.
    Processar();
    EXPECT_EQ(FindForm<TFConsTarifa>(), nullptr);
}

// The departure lookup's discount rule, discount query and fare query, opened modally pre-filled.
TEST_F(Telas, TelasDaConsultaDeHorarios)
{
    // Registers the services first, since the test reaches the screens through TServico and not by
    // creating the forms.
    RegistrarRegras();
    const int r = RegraValida({.Confirmado = 1});
    QString visto;
    // Has to be set before Exibir, which blocks while the dialog is open. The handler reads the
    // form and then rejects it, and this is what lets Exibir return. With another kind of form
    // visto stays empty and the check below fails.
    whenModal([&](QWidget* w) {
        if (auto* f = qobject_cast<TFCadDesconto*>(w))
            visto = f->edtId->Field()->AsString();
        qobject_cast<QDialog*>(w)->reject();
    });
    // The argument is the text of an SQL condition, with the table's name in front of the column.
    TServico<TExibirRegraDesconto>::Obter().Exibir(QStringLiteral("Desconto.Id = ") + QString::number(r));
    EXPECT_EQ(visto, QString::number(r));
    // A filter that yields no rule shows no registry.
    Mensagens m;
    TServico<TExibirRegraDesconto>::Obter().Exibir(QStringLiteral("Desconto.Id = 0"));
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Nenhum registro encontrado.")});

    // Sale and departure dates differ, so a mix-up of the two would show. The direction is a
    // number here, and 1 must appear as "Volta"; the trip date and the seat are left unset.
    TConsDescontoParametros d;
    d.Linha_Codigo = QStringLiteral("09731");
    d.Linha_Descricao = QStringLiteral("ZZ ORIGEM x ZZ DESTINO");
    d.DataSaida = TDateTime::fromDate(2030, 3, 4);
    d.HoraSaida = TDateTime::fromTime(8, 0);
    d.Sentido = 1;
    d.DataVenda = TDateTime::fromDate(2030, 3, 1);
    d.Origem_Codigo = QStringLiteral("9731");
    d.Origem_Nome = QStringLiteral("ZZ ORIGEM");
    d.Destino_Codigo = QStringLiteral("9733");
    d.Destino_Nome = QStringLiteral("ZZ DESTINO");
    d.Agencia_Codigo = QStringLiteral("9734");
    d.Agencia_Nome = QStringLiteral("ZZ AGENCIA");
    d.TipoVeiculo_Id = kConvencional;
    d.Funcionario_Codigo = QStringLiteral("9735");
    d.Funcionario_NomeUsual = QStringLiteral("ZZ FUNCIONARIO");
    QStringList desconto;
    whenModal([&](QWidget* w) {
        auto* f = qobject_cast<TFConsDesconto*>(w);
        ASSERT_NE(f, nullptr);
        // Read while the dialog is still open. The description of the vehicle type was not passed,
        // so the form must have found it from the id.
        desconto << f->edtLinha_Codigo->Text() << f->edtHoraSaida->Text() << f->cbxHorario_Sentido->Text()
                 << f->edtDataVenda->Text() << f->edtTipoVeiculo_Descricao->Text() << f->edtPoltrona->Text()
                 << f->edtDataViagem->Text();
        f->reject();
    });
    TServico<TAbrirConsDesconto>::Obter().Abrir(d);
    // The text ends in '|' because the last field, the trip date, is empty; the seat left unset
    // shows as 0.
    EXPECT_EQ(desconto.join(QLatin1Char('|')), QStringLiteral("09731|08:00|Volta|01/03/2030|ZZ CONVENCIONAL|0|"));

    // Unlike the discount query, this one takes the direction and the time as text. Line and
    // sections are given as codes alone, so the names checked below must be looked up by the form.
    TConsTarifaParametros p;
    p.Linha_Codigo = QStringLiteral("09731");
    p.Sentido = QStringLiteral("Ida");
    p.DataSaida = TDateTime::fromDate(2030, 3, 4);
    p.HoraSaida = QStringLiteral("08:00:00");
    p.Origem_Codigo = QStringLiteral("9731");
    p.Destino_Codigo = QStringLiteral("9733");
    p.TipoVeiculo_Id = kLeito;
    p.DataVenda = TDateTime::fromDate(2030, 3, 1);
    p.TaxaEmbarque = false;
    // With several categories asked for, the label lists them in the given order and the vehicle
    // type is locked, hence "fixo" at the end of the expected text.
    p.CategoriaZVD_Lista = QStringLiteral("ZC,ZL");
    p.MostrarMultiplasTarifas = true;
    QStringList tarifa;
    whenModal([&](QWidget* w) {
        auto* f = qobject_cast<TFConsTarifa*>(w);
        ASSERT_NE(f, nullptr);
        // The states of the check box and of the type field are turned into words so that one
        // comparison covers them together with the texts.
        tarifa << f->edtLinha_Descricao->Text() << f->edtOrigem_Nome->Text() << f->edtDestino_Nome->Text()
               << f->cbHoraSaida->Text() << f->edtTipoVeiculo_Descricao->Text()
               << (f->chkTaxaEmbarque->isChecked() ? QStringLiteral("taxa") : QStringLiteral("sem taxa"))
               << f->lbMultiCategoria->text()
               << (f->edtTipoVeiculo_Id->isEnabled() ? QStringLiteral("editável") : QStringLiteral("fixo"));
        f->reject();
    });
    TServico<TAbrirConsTarifa>::Obter().Abrir(p);
    EXPECT_EQ(tarifa.join(QLatin1Char('|')),
              QStringLiteral("ZZ ORIGEM x ZZ DESTINO|ZZ ORIGEM|ZZ DESTINO|08:00:00|ZZ LEITO|sem taxa|"
                             "Tipo de veículo (múltiplas categorias): ZC,ZL|fixo"));
}

} // namespace
