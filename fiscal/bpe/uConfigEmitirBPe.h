#pragma once

// The BP-e direct-emission rules ("Configurações para emissão direta do BPe"): for which ticket
// types, agencies or boarding points, lines and schedules, weekdays and periods, daily hours and
// advance before boarding the outside BP-e emission emits at once. A rule follows the rule life
// cycle of the sales rules: edited while pending, "Confirmar" (F9) freezes it, "Voltar pendente"
// opens it again.

#include "uBaseAssDBMap.h"
#include "uListasRegra.h"

#include <QByteArray>

#include <deque>

class Field;
class TCicloRegra;
class TKyDBEdit;
class TKyDBGrid;
class TKywwDBNavigator;

class TFConfigEmitirBPe : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFConfigEmitirBPe(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The list pages while a rule is current; agencies for a rule emitted at the sale, boarding
    // points for one emitted before boarding.
    void HabilitarPaginas() override;
    void VerificarAlterar() override;

    TCicloRegra* Ciclo() const { return FCiclo; }
    int RegraAtual() const;

    void navMestreLocalizarClick();
    // "UF", "Grupo" and "Limpar" of the agencies' and boarding points' pages.
    void AdicionarUF(bool Embarques);
    void AdicionarGrupo(bool Embarques);
    void Limpar(bool Embarques);
    // "Nova" of the situations: refused once the rule is cancelled, else the situation dialog.
    void btnNovaSituacaoClick();

    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtVigenciaHoraInicial = nullptr;
    TKyDBEdit* edtVigenciaHoraFinal = nullptr;
    TKyDBEdit* edtTempoEmissaoAntesEmbarque = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBEdit* edtSituacao = nullptr;
    TKyDBEdit* edtUsuario = nullptr;

    // The ticket types the screen's own, the other lists on the rule lists' engine.
    using TLista = TListasRegra::TLista;
    TLista TipoBilhete, Agencia, Embarque, Linha, Horario;

protected:
    void FormCreate() override;

private:
    TLista CriarLista(const char* Tabela, const char* Titulo, const char* Subtitulo);
    void PrepararListas();
    TLista& ListaSecoes(bool Embarques) { return Embarques ? Embarque : Agencia; }
    void grdEditButtonClick();

    TCicloRegra* FCiclo = nullptr;
    TListasRegra* FListas = nullptr;
    TDateTime FAbertura;
    // The names the built pages' rows and the lists' descriptions hold for their life.
    std::deque<QByteArray> FNomes;

    TKyEventos FEventos; // the last member
};

TFConfigEmitirBPe* ExibirConfigEmitirBPe();
