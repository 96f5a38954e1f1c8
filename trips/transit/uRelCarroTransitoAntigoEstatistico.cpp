#include "uRelCarroTransitoAntigoEstatistico.h"

#include "DataModule.h"
#include "FiltrosTransito.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "RelatoriosTransito.h"
#include "uBusca.h"
#include "uRSClientZeos.h"
#include "uLayoutPagina.h"

namespace relCarroTransitoTela {

// The name a code's look-up gives, or its refusal: an empty code clears the name.
void Procurar(TKyComboEdit* Codigo, TKyEdit* Nome, const QString& Sql, const char* Mensagem)
{
    Nome->setText(QString());
    const QString c = Codigo->Text().trimmed();
    if (c.isEmpty())
        return;
    const Variant v = KyScalar(DM->ConnectionLeitura, Sql, {{"Codigo", c}});
    if (v.isNullOrUnassigned())
        RaiseControlErrorFmt(Codigo->Editor(), QString::fromUtf8(Mensagem), {Variant(c)});
    Nome->setText(v.toString());
}

} // namespace relCarroTransitoTela

TFRelCarroTransitoAntigoEstatistica::TFRelCarroTransitoAntigoEstatistica(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using namespace relCarroTransitoTela;
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelCarroTransitoAntigoEstatistica"));
    setWindowTitle(QStringLiteral("Relatório"));
    setFixedSize(560, 400);
    pagMestre->setTitle(QStringLiteral("Relatório de estatística de carro em trânsito."));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para emissão do relatório e confirme."));
    pagMestre->setVisibleButtons({K::Start, K::Last, K::Cancel});
    pagMestre->setEnabledButtons({K::Start, K::Last, K::Cancel});
    Assistente->button(K::Start)->setText(QStringLiteral("Resumo"));
    Assistente->button(K::Last)->setText(QStringLiteral("Por agência"));
    pagMestre->onStartButtonClick = [this](bool& stop) {
        stop = true;
        Resumo();
    };
    pagMestre->onLastButtonClick = [this](bool& stop) {
        stop = true;
        PorAgencia();
    };

    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 7, .StrZero = 5,
                          .Into = &edtEmpresa_Codigo},
                         "edtEmpresa_Nome", &edtEmpresa_Nome),
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .StrZero = 5,
                          .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        {{.Kind = ckComboEdit, .Name = "edtHorario", .Caption = "Horário", .Width = 7, .DataType = dtShortTime,
          .Into = &edtHorario},
         {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 8, .Beside = true,
          .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido}},
        LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 6, .StrZero = 4,
                          .Into = &edtAgencia_Codigo},
                         "edtAgencia_Nome", &edtAgencia_Nome),
        {{.Kind = ckGroup, .Caption = " Período ", .Rows = LinhasPeriodo(
            {.Name = "edtDataInicial", .Default = TDateTime::today(), .Into = &edtDataInicial},
            {.Name = "edtDataFinal", .Default = TDateTime::today(), .Into = &edtDataFinal})}},
    }));
    // clang-format on

    // Every look-up binds the typed code.
    edtEmpresa_Codigo->OnValidate = [this](QObject*) {
        Procurar(edtEmpresa_Codigo, edtEmpresa_Nome, QStringLiteral(R"(
            SELECT Pessoa.NomeUsual FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id
             WHERE PessoaEmpresa.Codigo = :Codigo LIMIT 1)"),
                 "Empresa não cadastrada ou indisponível: %s");
    };
    edtEmpresa_Codigo->OnButtonClick = [this](QObject*) {
        TEmpresa e;
        if (!GetBusca().Empresa(e, false))
            return;
        edtEmpresa_Codigo->setText(e.Codigo);
        edtEmpresa_Nome->setText(e.NomeUsual);
        edtEmpresa_Codigo->setValidated(true);
    };
    edtLinha_Codigo->OnValidate = [this](QObject*) {
        Procurar(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral(R"(
            SELECT CONCAT(IFNULL(Origem.Nome, ''), ' x ', IFNULL(Destino.Nome, ''))
              FROM Linha
              LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
              LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
             WHERE Linha.Codigo = :Codigo LIMIT 1)"),
                 "Linha não cadastrada ou indisponível: %s");
    };
    filtrosTransito::BuscarLinha(edtLinha_Codigo, edtLinha_Descricao);
    edtAgencia_Codigo->OnValidate = [this](QObject*) {
        Procurar(edtAgencia_Codigo, edtAgencia_Nome,
                 QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo LIMIT 1"),
                 "Agência não cadastrada ou indisponível: %s");
    };
    edtAgencia_Codigo->OnButtonClick = [this](QObject*) {
        TSeccionamento s;
        if (!GetBusca().SeccionamentoAgencia(s, false))
            return;
        edtAgencia_Codigo->setText(s.Codigo);
        edtAgencia_Nome->setText(s.Nome);
        edtAgencia_Codigo->setValidated(true);
    };
    edtHorario->OnButtonClick = [this](QObject*) { edtHorarioButtonClick(); };
}

void TFRelCarroTransitoAntigoEstatistica::edtHorarioButtonClick()
{
    THorario h;
    if (!GetBusca().HorarioLinha(h, edtLinha_Codigo->Text().trimmed()))
        return;
    edtHorario->setAsShortTime(h.HoraSaida);
    edtHorario->setValidated(true);
    cbxHorario_Sentido->setItemIndex(cbxHorario_Sentido->Items().indexOf(h.Sentido));
}

void TFRelCarroTransitoAntigoEstatistica::Imprimir(int Relatorio, bool ComAgencia)
{
    using relTransito::Obrigatorio;
    std::vector<Obrigatorio> campos{{edtEmpresa_Codigo, "Empresa"}};
    if (ComAgencia)
        campos.emplace_back(edtAgencia_Codigo, "Agência");
    campos.insert(campos.end(), {{edtLinha_Codigo, "Linha"},
                                 {edtHorario, "Horário"},
                                 {edtDataInicial, "Data inicial"},
                                 {edtDataFinal, "Data final"}});
    relTransito::Verificar(campos, edtDataInicial, edtDataFinal);
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Relatorio);
    rs.ParamByName("parEmpresaCodigo").setAsString(edtEmpresa_Codigo->Text().trimmed());
    if (ComAgencia)
        rs.ParamByName("parAgenciaCodigo").setAsString(edtAgencia_Codigo->Text().trimmed());
    rs.ParamByName("parLinhaCodigo").setAsString(edtLinha_Codigo->Text().trimmed());
    rs.ParamByName("parHorarioSaida").setAsTime(edtHorario->AsShortTime());
    rs.ParamByName("parSentido")
        .setAsString(cbxHorario_Sentido->Text().compare(QStringLiteral("Ida"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("1")
                         : QStringLiteral("2"));
    rs.ParamByName("parDataInicial").setAsString(relTransito::DataSQL(edtDataInicial->AsDate()));
    rs.ParamByName("parDataFinal").setAsString(relTransito::DataSQL(edtDataFinal->AsDate()));
    rs.Execute();
}

void TFRelCarroTransitoAntigoEstatistica::Resumo()
{
    Imprimir(132, false);
}

void TFRelCarroTransitoAntigoEstatistica::PorAgencia()
{
    Imprimir(118, true);
}

TFRelCarroTransitoAntigoEstatistica* ExibirRelCarroTransitoAntigoEstatistico()
{
    return ShowForm<TFRelCarroTransitoAntigoEstatistica>(nullptr);
}
