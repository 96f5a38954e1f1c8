// The scope lists of a discount rule through the registry: "Regra" and "Exceção" never together and
// no item twice, per list; the connection a typed id names; the schedule and trip a row names by its
// line, time, direction (and date); a stretch between two sections; the seat's percentage.

#include "KyDBGrid.h"
#include "KywwDBNavigator.h"
#include "uLocalizarHorarioDlg.h"

#include "regras_apoio.h"

#include <QLineEdit>

namespace {

using namespace regrasApoio;

class Listas : public RegrasTeste {
protected:
    // A new row of the list with those texts typed; its error (the row cancelled then).
    static std::optional<QString> Nova(TKyZDataSet* ds,
                                       std::initializer_list<std::pair<const char*, const char*>> valores)
    {
        if (!ds->Active())
            ds->Open();
        const auto erro = Erro([&] {
            ds->Append();
            for (const auto& [campo, texto] : valores)
                ds->FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(texto));
            ds->Post();
        });
        if (erro && ds->IsEditing())
            ds->Cancel();
        return erro;
    }
};

const QString SRegraExcecao = QStringLiteral("Não é possível no mesmo desconto ter Regra e Exceção!");
const QString SDuplicado = QStringLiteral("Registro duplicado.");

// Per list: a first row of type "Regra", a second of the other type, the same item again, and a
// further "Exceção" in a list of "Exceção" rows whatever its case or accents.
TEST_F(Listas, RegraExcecaoEDuplicados)
{
    const int r = Regra();
    const int outra = Regra();
    TFCadDesconto* form = Abrir(r);
    using V = std::initializer_list<std::pair<const char*, const char*>>;
    struct Caso {
        const char* nome;
        TKyZDataSet* ds;
        V primeiro;
        V outroTipo; // another item of the other type (empty: the list has no type)
        V mesmoItem;
        V excecoes[2]; // in a list of its own, two "Exceção" rows of other items
    };
    const Caso casos[] = {
        {"linhas",
         form->Linha.DS,
         {{"Linha_Codigo", "9731"}, {"Tipo", "Regra"}},
         {{"Linha_Codigo", "12"}, {"Tipo", "2"}},
         {{"Linha_Codigo", "09731"}},
         {{{"Linha_Codigo", "9731"}, {"Tipo", "exceção"}}, {{"Linha_Codigo", "12"}, {"Tipo", "EXCEÇÃO"}}}},
        {"agências",
         form->Agencia.DS,
         {{"Agencia_Codigo", "9734"}},
         {{"Agencia_Codigo", "9731"}, {"Tipo", "Exc"}},
         {{"Agencia_Codigo", "9734"}},
         {{{"Agencia_Codigo", "9734"}, {"Tipo", "2"}}, {{"Agencia_Codigo", "9731"}, {"Tipo", "Exceção"}}}},
        {"trechos",
         form->Itinerario.DS,
         {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9733"}},
         {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9732"}, {"Tipo", "2"}},
         {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9733"}},
         {{{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9733"}, {"Tipo", "2"}},
          {{"SeccInicial_Codigo", "9733"}, {"SeccFinal_Codigo", "9731"}, {"Tipo", "exceção"}}}},
        {"horários",
         form->Horario.DS,
         {{"Linha_Codigo", "9731"}, {"Horario_HoraSaida", "08:00"}, {"Horario_Sentido", "1"}},
         {{"Linha_Codigo", "12"}, {"Horario_HoraSaida", "10:30"}, {"Horario_Sentido", "Volta"}, {"Tipo", "2"}},
         {},
         {{{"Linha_Codigo", "9731"}, {"Horario_HoraSaida", "08:00"}, {"Horario_Sentido", "Ida"}, {"Tipo", "2"}},
          {{"Linha_Codigo", "12"}, {"Horario_HoraSaida", "10:30"}, {"Horario_Sentido", "V"}, {"Tipo", "EXCEÇÃO"}}}},
        {"categorias", form->Categoria.DS, {{"TipoVeiculo_Id", "9731"}}, {}, {{"TipoVeiculo_Id", "9731"}}, {}},
        {"funcionários",
         form->Funcionario.DS,
         {{"Funcionario_Codigo", "9735"}},
         {},
         {{"Funcionario_Codigo", "9735"}},
         {}},
        {"conexões", form->Conexao.DS, {{"HorarioConexao_Id", "9731"}}, {}, {{"HorarioConexao_Id", "9731"}}, {}},
        {"poltronas",
         form->Poltrona.DS,
         {{"Poltrona", "3"}, {"Percentagem", "10"}},
         {},
         {{"Poltrona", "3"}, {"Percentagem", "20"}},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Nova(c.ds, c.primeiro), std::nullopt);
        if (c.outroTipo.size() > 0) {
            EXPECT_EQ(Nova(c.ds, c.outroTipo), SRegraExcecao);
        }
        if (c.mesmoItem.size() > 0) {
            EXPECT_EQ(Nova(c.ds, c.mesmoItem), SDuplicado);
        }
        EXPECT_EQ(c.ds->RecordCount(), 1);
    }
    // The same items in another rule, as "Exceção" rows of any spelling.
    kyforms::LiberarForms();
    form = Abrir(outra);
    const Caso* outros[] = {&casos[0], &casos[1], &casos[2], &casos[3]};
    TKyZDataSet* listas[] = {form->Linha.DS, form->Agencia.DS, form->Itinerario.DS, form->Horario.DS};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(outros[i]->nome);
        EXPECT_EQ(Nova(listas[i], outros[i]->excecoes[0]), std::nullopt);
        EXPECT_EQ(Nova(listas[i], outros[i]->excecoes[1]), std::nullopt);
    }
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Tipo, ':', COUNT(*)) FROM (SELECT Tipo FROM DescontoLinha"
                                   " UNION ALL SELECT Tipo FROM DescontoAgencia UNION ALL SELECT Tipo FROM"
                                   " DescontoItinerario UNION ALL SELECT Tipo FROM DescontoHorario) AS t GROUP BY Tipo"
                                   " ORDER BY Tipo")),
              QStringLiteral("EXCEÇÃO:8|REGRA:4"));
    // A list's only row cannot be switched to the other type.
    form->Linha.DS->First();
    form->Linha.DS->Edit();
    form->Linha.DS->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("Regra"));
    EXPECT_EQ(Erro([&] { form->Linha.DS->Post(); }), SRegraExcecao);
}

TEST_F(Listas, ConexaoPrincipalConfirmada)
{
    TFCadDesconto* form = Abrir(Regra({.ExclusivoConexao = 1}));
    const QString invalida = QStringLiteral("Horário de conexão inválido.");
    EXPECT_EQ(Nova(form->Conexao.DS, {{"HorarioConexao_Id", "9732"}}), invalida) << "not confirmed";
    EXPECT_EQ(Nova(form->Conexao.DS, {{"HorarioConexao_Id", "9733"}}), invalida) << "not a main connection";
    EXPECT_EQ(Nova(form->Conexao.DS, {{"HorarioConexao_Id", "99999"}}), invalida);
    EXPECT_EQ(Nova(form->Conexao.DS, {{"HorarioConexao_Id", "9731"}}), std::nullopt);
    form->Conexao.DS->Close();
    form->Conexao.DS->Open();
    EXPECT_EQ(form->Conexao.DS->FieldByName(QStringLiteral("HorarioConexao_Descricao")).AsString(),
              QStringLiteral("ZZ ORIGEM x ZZ DESTINO"));
}

// A schedule row is named by its line (typed short: 12 is 00012), time and direction; a trip row by
// those and its date; a row that names none keeps neither and is refused on save.
TEST_F(Listas, HorarioEViagemPelasSuasColunas)
{
    TFCadDesconto* form = Abrir(Regra());
    TKyZDataSet* h = form->Horario.DS;
    h->Open();
    h->Append();
    const auto texto = [](TKyZDataSet* ds, const char* campo) {
        return ds->FieldByName(QLatin1String(campo)).AsString();
    };
    h->FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("12"));
    EXPECT_EQ(texto(h, "Linha_Codigo"), QStringLiteral("00012"));
    h->FieldByName(QStringLiteral("Horario_HoraSaida")).setText(QStringLiteral("10:30"));
    EXPECT_EQ(texto(h, "Horario_Id"), QString());
    h->FieldByName(QStringLiteral("Horario_Sentido")).setText(QStringLiteral("v"));
    EXPECT_EQ(texto(h, "Horario_Id"), QStringLiteral("9732"));
    EXPECT_FALSE(texto(h, "Horario_Descricao").isEmpty());
    h->FieldByName(QStringLiteral("Horario_Sentido")).setText(QStringLiteral("Ida"));
    EXPECT_EQ(texto(h, "Horario_Id"), QString());
    EXPECT_EQ(texto(h, "Horario_Descricao"), QString());
    EXPECT_EQ(Erro([&] { h->Post(); }), QStringLiteral("O campo 'Horário' deve ter um valor"));
    EXPECT_EQ(Erro([&] { h->FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("777")); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 00777"));
    h->Cancel();

    TKyZDataSet* v = form->Viagem.DS;
    EXPECT_EQ(Nova(v, {{"Linha_Codigo", "9731"},
                       {"Viagem_DataSaida", "04/03/2030"},
                       {"Viagem_HoraSaida", "08:00"},
                       {"Horario_Sentido", "Ida"}}),
              std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Viagem_Id FROM DescontoViagem")), kViagem);
    EXPECT_EQ(Nova(v, {{"Linha_Codigo", "9731"},
                       {"Viagem_DataSaida", "05/03/2030"},
                       {"Viagem_HoraSaida", "08:00"},
                       {"Horario_Sentido", "Ida"}}),
              QStringLiteral("O campo 'Viagem' deve ter um valor"));
}

// "Novo" of the schedules takes the locator's choice as a row, saves it and starts another.
TEST_F(Listas, NovoHorarioPeloLocalizador)
{
    TFCadDesconto* form = Abrir(Regra());
    form->Assistente->setActivePage(form->Horario.Pagina);
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFLocalizarHorarioDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->edtLinha_Codigo->setText(QStringLiteral("09731"));
        d->btnLocalizarClick();
        d->setModalResult(mrOk);
        Processar();
        closeIfOpen(*d);
    });
    form->navDescontoHorarioNovoClick();
    EXPECT_EQ(form->Horario.DS->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Horario_Id FROM DescontoHorario")), kHorario);
}

TEST_F(Listas, TrechoEPercentuais)
{
    TFCadDesconto* form = Abrir(Regra({.PermitirDesctoPoltrona = 1}));
    EXPECT_EQ(Nova(form->Itinerario.DS, {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9731"}}),
              QStringLiteral("Não é permitido itinerário com seccionamento inicial e final iguais."));
    const QString percentual = QStringLiteral("Valor inválido no campo 'Percentual'");
    EXPECT_EQ(Nova(form->Poltrona.DS, {{"Poltrona", "3"}, {"Percentagem", "100,5"}}), percentual);
    EXPECT_EQ(Nova(form->Poltrona.DS, {{"Poltrona", "3"}, {"Percentagem", "33,3339"}}), std::nullopt);
    EXPECT_EQ(Nova(form->Itinerario.DS,
                   {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9733"}, {"Percentagem", "-0,5"}}),
              percentual);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CAST(Percentagem AS CHAR) FROM DescontoPoltrona")),
              QStringLiteral("33.3330"));
}

} // namespace
