// The ticket-sale configurations per ticket type: the age bands' page following its box, a new
// configuration's defaults, the refusals of the main page and of the categories (a category's
// vehicle type kept once stored), the freeze sparing the age bands, the delete taking bands and
// categories, and the routine the seat map asks over the frequencies and periods.

#include "Configuracoes.h"
#include "KyDBCtrls.h"
#include "uCadVendaBilhete.h"
#include "uCicloRegra.h"

#include "escopos_apoio.h"

namespace {

using namespace escoposApoio;

int Configuracao(int Confirmado = 0)
{
    Exec(QStringLiteral("INSERT INTO VendaBilhete (TipoBilhete_Id, Confirmado, TipoTrecho) VALUES (9731, :C, 'AMBOS')"),
         {{"C", Confirmado}});
    const int id = int(C().LastInsertId());
    Exec(QStringLiteral("INSERT INTO VendaBilheteSituacao (VendaBilhete_Id, Situacao, Obs, DataSituacao, HoraSituacao,"
                        " Usuario_Id) VALUES (:Id, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME, :U)"),
         {{"Id", id}, {"U", kUsuario}});
    return id;
}

TFCadVendaBilhete* AbrirConfiguracao(int Id)
{
    return TFBaseAssDB::ClassExibir<TFCadVendaBilhete>(QStringLiteral("VendaBilhete.Id = ") + QString::number(Id));
}

class VendaBilhete : public RegrasTeste {
protected:
    void SetUp() override
    {
        RegrasTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (9731, '03', 'ZZ PROMOCIONAL')"));
    }
};

TEST_F(VendaBilhete, NovaConfiguracaoEPaginaDasFaixas)
{
    TFCadVendaBilhete* form = ExibirCadVendaBilhete();
    TKyZDataSet* m = form->dsMestre;
    EXPECT_FALSE(form->pagVendaBilheteDescontoFaixaEtaria->isPageEnabled());
    m->Append();
    EXPECT_EQ(m->FieldByName(QStringLiteral("DescontoTipo")).DisplayText(), QStringLiteral("VALOR"));
    EXPECT_EQ(m->FieldByName(QStringLiteral("ImprimirBilhete")).AsInteger(), 1);
    EXPECT_EQ(m->FieldByName(QStringLiteral("ValidarQtdPermitidaPorHorario")).AsInteger(), 1);
    EXPECT_EQ(m->FieldByName(QStringLiteral("ConfPasTempoMaxAtraso")).DisplayText(), QStringLiteral("00:00"));
    EXPECT_EQ(m->FieldByName(QStringLiteral("MenuVendaTipo")).AsString(), QStringLiteral("Menu como item individual"));
    m->FieldByName(QStringLiteral("TipoBilhete_Codigo")).setText(QStringLiteral("3"));
    EXPECT_EQ(m->FieldByName(QStringLiteral("TipoBilhete_Id")).AsInteger(), 9731);
    m->FieldByName(QStringLiteral("ConfPasTempoMaxAtraso")).setText(QStringLiteral("1:30"));
    EXPECT_EQ(m->FieldByName(QStringLiteral("ConfPasTempoMaxAtraso")).AsInteger(), 90);
    EXPECT_EQ(m->FieldByName(QStringLiteral("ConfPasTempoMaxAtraso")).DisplayText(), QStringLiteral("01:30"));
    // Without a stretch kind the dataset refuses it as required.
    EXPECT_TRUE(Erro([&] { m->Post(); }).has_value());
    m->FieldByName(QStringLiteral("TipoTrecho")).setText(QStringLiteral("FEDERAL"));
    m->FieldByName(QStringLiteral("PermitirDescontoFaixaEtaria")).setAsInteger(1);
    m->Post();
    EXPECT_TRUE(form->pagVendaBilheteDescontoFaixaEtaria->isPageEnabled());
    EXPECT_EQ(form->edtSituacao->Text(), QStringLiteral("Normal"));
    m->Edit();
    m->FieldByName(QStringLiteral("PermitirDescontoFaixaEtaria")).setAsInteger(0);
    m->Post();
    EXPECT_FALSE(form->pagVendaBilheteDescontoFaixaEtaria->isPageEnabled());
}

TEST_F(VendaBilhete, Recusas)
{
    const int v = Configuracao();
    TFCadVendaBilhete* form = AbrirConfiguracao(v);
    TKyZDataSet* m = form->dsMestre;
    struct Caso {
        const char* campo;
        const char* texto;
        QString erro;
    };
    const Caso casos[] = {
        {"ConfPasTempoMaxAtraso", "-0:10",
         QStringLiteral("Valor inválido no campo 'Tempo máximo para venda em atraso'")},
        {"ConfPasTempoMinAntecipado", "-1:00",
         QStringLiteral("Valor inválido no campo 'Tempo minimo para venda antecipado'")},
        {"TipoBilhete_Codigo", "77", QStringLiteral("Tipo de bilhete não cadastrado ou indisponível: 77")},
        {"UFEmitente_Sigla", "QQ", QStringLiteral("Unidade federativa não cadastrada ou indisponível: QQ")},
        {"UFEmitente_Sigla", "ZR", QString()},
    };
    for (const Caso& c : casos) {
        const auto erro = Erro([&] {
            m->Edit();
            m->FieldByName(QLatin1String(c.campo)).setText(QString::fromUtf8(c.texto));
            m->Post();
        });
        if (m->IsEditing())
            m->Cancel();
        EXPECT_EQ(erro.value_or(QString()), c.erro) << c.campo << " " << c.texto;
    }

    // A category needs its vehicle type, which stays once stored.
    TKyZDataSet* cat = form->dsVendaBilheteCategoria;
    EXPECT_EQ(Nova(cat, {}), QStringLiteral("O campo 'Código' não pode ficar em branco."));
    EXPECT_EQ(Nova(cat, {{"TipoVeiculo_Codigo", "9739"}}),
              QStringLiteral("Tipo de veículo não cadastrado ou indisponível: 9739"));
    ASSERT_EQ(Nova(cat, {{"TipoVeiculo_Codigo", "9731"}}), std::nullopt);
    EXPECT_EQ(cat->FieldByName(QStringLiteral("TipoVeiculo_Codigo")).AsString(), QStringLiteral("ZC"));
    EXPECT_TRUE(cat->FieldByName(QStringLiteral("TipoVeiculo_Codigo")).ReadOnly());

    // Confirmed: an age band still goes in, a category does not; without a period it cannot be
    // confirmed, with a cancelled one it can.
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoRegra(C(), VariacaoVendaBilhete(), v); }),
              QStringLiteral("Falta informar a frequência da regra e sua respectiva vigência."));
    Periodo(FrequenciaDe("VendaBilheteFrequencia", "VendaBilhete_Id", v), "'2030-01-01'", "'2030-01-31'", true);
    ConfirmarRegra(C(), VariacaoVendaBilhete(), v, kUsuario);
    EXPECT_EQ(Nova(form->dsVendaBilheteDescontoFaixaEtaria,
                   {{"IdadeInicial", "0"}, {"IdadeFinal", "5"}, {"Percentagem", "50"}}),
              std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Usuario_Id FROM VendaBilheteDescontoFaixaEtaria")), kUsuario);
    EXPECT_EQ(Nova(cat, {{"TipoVeiculo_Codigo", "9732"}}), SMsgRegraConfirmada);
}

// The delete takes the bands and the categories with the frequencies and situations.
TEST_F(VendaBilhete, ExclusaoLevaFaixasECategorias)
{
    const int v = Configuracao();
    Periodo(FrequenciaDe("VendaBilheteFrequencia", "VendaBilhete_Id", v));
    Exec(QStringLiteral("INSERT INTO VendaBilheteDescontoFaixaEtaria (VendaBilhete_Id, IdadeInicial, IdadeFinal,"
                        " Percentagem, Usuario_Id) VALUES (:V, 0, 5, 50, 9730)"),
         {{"V", v}});
    Exec(QStringLiteral("INSERT INTO VendaBilheteCategoria (VendaBilhete_Id, TipoVeiculo_Id) VALUES (:V, 9731)"),
         {{"V", v}});
    AbrirConfiguracao(v)->dsMestre->Delete();
    for (const char* t :
         {"VendaBilheteDescontoFaixaEtaria", "VendaBilheteCategoria", "VendaBilheteFrequencia", "VendaBilheteSituacao"})
        EXPECT_EQ(Linhas(QLatin1String(t), "VendaBilhete_Id", v), 0) << t;
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VendaBilhete")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia")), 0);
}

// The routine the seat map and the sale menus ask: confirmed, on a weekday of a frequency inside one
// of its periods that is not cancelled; holidays by the agency's state.
TEST_F(VendaBilhete, RotinaDaFrequencia)
{
    const int v = Configuracao(1);
    // Monday and Tuesday in March 2030; holidays included.
    const int f = FrequenciaDe("VendaBilheteFrequencia", "VendaBilhete_Id", v, "0110000", "Incluir");
    Periodo(f, "'2030-03-01'", "'2030-03-31'");
    Periodo(f, "'2030-05-01'", "'2030-05-31'", true);
    Exec(QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, Dia, Mes, UF_Id) VALUES ('ZZ ESTADUAL', 'Fixo', 8, 3,"
                        " 9731)"));
    const auto vigente = [v](const char* data, const char* agencia = "9734") {
        return Contar(QStringLiteral("SELECT Func_VendaBilheteFrequencia(:V, :D, :A)"),
                      {{"V", v}, {"D", QLatin1String(data)}, {"A", QLatin1String(agencia)}});
    };
    EXPECT_EQ(vigente("2030-03-04"), 1) << "a Monday inside";
    EXPECT_EQ(vigente("2030-03-06"), 0) << "a Wednesday";
    EXPECT_EQ(vigente("2030-03-08"), 1) << "a Friday, the agency state's holiday";
    EXPECT_EQ(vigente("2030-03-08", "0000"), 0) << "the same Friday elsewhere";
    EXPECT_EQ(vigente("2030-04-01"), 0) << "a Monday outside";
    EXPECT_EQ(vigente("2030-05-06"), 0) << "a Monday of a cancelled period";
    Exec(QStringLiteral("UPDATE VendaBilhete SET Confirmado = 0"));
    EXPECT_EQ(vigente("2030-03-04"), 0) << "pending";
}

} // namespace
