;; SPDX-License-Identifier: GPL-3.0-or-later
;; The game's voice: festival's Italian diphone voice, at the pace of a teacher who speaks to
;; a child, with the contour of a plain statement that peaks on the stressed syllable.
;; genera.sh selects the voice, loads this file and then calls (parla TEXT WAV INFO) per sound.

;; Phone lengths, as factors of the voice's own: vowels carry the pace, stressed ones most;
;; consonants are lengthened less, so that stops stay crisp.
(defvar lentezza_tonica 2.4)
(defvar lentezza_atona 2.0)
(defvar lentezza_finale 1.4)   ; on top: a statement slows down on its last vowel
(defvar lentezza_consonante 1.5)
;; "cuo", "qua", "chia" at the start: the voice recorded the glide after the burst weak, and
;; drawn out it sounds like voicing before a "g"; stop and glide stay short.
(defvar lentezza_dopo_scoppio 0.5)
;; Every vowel sound (glides too) gets at least this much of the utterance, so that words
;; full of vowels, like "aereo", are not rushed.
(defvar durata_per_vocale 0.25)

;; Pitch in Hz: where a phrase starts, its accent peaks, and where it falls to.
(defvar tono_base 205)
(defvar tono_picco 300)
(defvar tono_fine 165)
(defvar declinazione 0.15)     ; later accents of a phrase peak this much lower

(define (vocale? seg)
  (string-equal "+" (item.feat seg 'ph_vc)))

(define (tonica? seg)
  (string-equal "+" (item.feat seg 'ph_acc)))

(define (ultima_vocale? seg)
  (let ((dopo (item.next seg)))
    (cond
     ((null dopo) t)
     ((vocale? dopo) nil)
     ((string-equal "#" (item.name dopo)) t)
     (t (ultima_vocale? dopo)))))

(define (semivocale? seg)
  (member_string (item.name seg) '("j" "w")))

(define (occlusiva_iniziale? seg)
  (and (item.prev seg)
       (string-equal "#" (item.name (item.prev seg)))
       (string-equal "s" (item.feat seg 'ph_ctype))
       (string-equal "-" (item.feat seg 'ph_cvox))))

(define (dopo_occlusiva_iniziale? seg)
  (let ((prima (item.prev seg)))
    (and prima (item.prev prima)
         (string-equal "#" (item.name (item.prev prima)))
         (string-equal "s" (item.feat prima 'ph_ctype))
         (string-equal "-" (item.feat prima 'ph_cvox)))))

(define (fattore_durata seg)
  (cond
   ((string-equal "#" (item.name seg)) 1.0)
   ((vocale? seg)
    (* (if (tonica? seg) lentezza_tonica lentezza_atona)
       (if (ultima_vocale? seg) lentezza_finale 1.0)))
   ((and (semivocale? seg) (dopo_occlusiva_iniziale? seg)) lentezza_dopo_scoppio)
   ((and (occlusiva_iniziale? seg) (item.next seg) (semivocale? (item.next seg))) lentezza_dopo_scoppio)
   (t lentezza_consonante)))

;; The voice's own durations, then each phone stretched by its kind, then the vowels of an
;; utterance lengthened together until each vowel sound has its share.
(define (durate_per_bambini utt)
  (Duration_Tree_ZScores utt)
  (let ((durate (mapcar (lambda (seg) (- (item.feat seg 'end) (item.feat seg 'segment_start)))
                        (utt.relation.items utt 'Segment)))
        (segs (utt.relation.items utt 'Segment))
        (parlato 0.0) (vocali 0.0) (nuclei 0))
    (set! durate (mapcar (lambda (seg dur) (* dur (fattore_durata seg))) segs durate))
    (mapcar (lambda (seg dur)
              (if (not (string-equal "#" (item.name seg)))
                  (set! parlato (+ parlato dur)))
              (if (vocale? seg) (set! vocali (+ vocali dur)))
              (if (or (vocale? seg) (semivocale? seg)) (set! nuclei (+ nuclei 1))))
            segs durate)
    (let ((allunga (if (and (> vocali 0) (< parlato (* nuclei durata_per_vocale)))
                       (+ 1.0 (/ (- (* nuclei durata_per_vocale) parlato) vocali))
                       1.0))
          (adesso 0.0))
      (mapcar (lambda (seg dur)
                (set! adesso (+ adesso (if (vocale? seg) (* dur allunga) dur)))
                (item.set_feat seg 'end adesso))
              segs durate)))
  utt)

(define (vocale_di syl)
  (let ((segs (item.relation.daughters syl 'SylStructure)) (trovata nil))
    (while (and segs (not trovata))
      (if (vocale? (car segs)) (set! trovata (car segs)))
      (set! segs (cdr segs)))
    trovata))

(define (sillaba_vicina syl passo)
  (let ((accanto (if (equal? passo 'prima) (item.prev syl) (item.next syl))))
    (if accanto
        (item.relation accanto 'Syllable)
        nil)))

;; Whether the syllable opens or closes its phrase: a pause or the utterance's edge beside it.
(define (bordo_di_frase? syl lato)
  (let ((seg (if (equal? lato 'prima)
                 (item.prev (item.relation (item.daughter1 (item.relation syl 'SylStructure)) 'Segment))
                 (item.next (item.relation (item.daughtern (item.relation syl 'SylStructure)) 'Segment)))))
    (or (null seg) (string-equal "#" (item.name seg)))))

;; Targets of one syllable: a rise from the phrase's base into the stressed vowel, a peak in
;; it, a fall to the end of the phrase. Later accents of a longer phrase peak a little lower.
(define (contorno_per_bambini utt syl)
  (let ((vocale (vocale_di syl))
        (inizio (item.feat syl 'syllable_start))
        (fine (item.feat syl 'syllable_end))
        (totale (item.feat (utt.relation.last utt 'Segment) 'end))
        (apre (bordo_di_frase? syl 'prima))
        (chiude (bordo_di_frase? syl 'dopo))
        (bersagli nil))
    (let ((calo (- 1.0 (* declinazione (/ inizio totale))))
           (accentata (and vocale (tonica? vocale)
                          (or (string-equal "content" (item.feat syl 'R:SylStructure.parent.FW))
                              (equal? 1 (length (utt.relation.items utt 'Word)))))))
      (if apre
          (set! bersagli (list (list inizio (* tono_base calo)))))
      (if (and accentata (not apre))
          (set! bersagli (append bersagli (list (list inizio (* tono_base calo 0.97))))))
      (if accentata
          (let ((v0 (item.feat vocale 'segment_start))
                (v1 (item.feat vocale 'end))
                (dove (if chiude 0.35 0.6)))
            (set! bersagli (append bersagli (list (list (+ v0 (* dove (- v1 v0))) (* tono_picco calo)))))))
      (if chiude
          (set! bersagli (append bersagli (list (list fine tono_fine)))))
      bersagli)))

(define (prepara_voce)
  (Parameter.set 'Duration_Stretch 1.0)
  (Parameter.set 'Duration_Method durate_per_bambini)
  (Parameter.set 'Int_Method 'General)
  (Parameter.set 'Int_Target_Method Int_Targets_General)
  (set! int_general_params (list (list 'targ_func contorno_per_bambini))))

;; Writes the sound and, for a text that starts with a voiceless stop or affricate, the
;; stretch of that consonant ("occlusiva START END" in seconds), where its burst lies.
(define (parla testo wav info)
  (let ((utt (utt.synth (eval (list 'Utterance 'Text testo)))))
    (utt.wave.rescale utt 0.5)
    (utt.save.wave utt wav 'riff)
    (let ((primo (item.next (utt.relation.first utt 'Segment)))
          (porta (fopen info "w")))
      (if (and primo
               (member_string (item.feat primo 'ph_ctype) '("s" "a"))
               (string-equal "-" (item.feat primo 'ph_cvox)))
          (format porta "occlusiva %f %f\n" (item.feat primo 'segment_start) (item.feat primo 'end)))
      (fclose porta))))

;; The praises and the welcome: a glad voice rises higher on its accents.
(define (voce_festosa)
  (set! tono_base 215)
  (set! tono_picco 340))
